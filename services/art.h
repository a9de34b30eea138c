// Pictures drawn as text art: one line a row, one character a pixel ('.' colour 0, 'c' 1 cyan,
// 'm' 2 magenta, 'w' 3 white), turned into picture arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/layer_private.h"

namespace playden {

// Packs text-art rows into a picture array; `error` says what is wrong when the rows are not all
// `width` long, there are not `height` of them, or a character is not one of ". c m w".
std::vector<int16_t> packArt(const std::vector<std::string>& rows, int width, int height, std::string& error);
std::vector<int16_t> loadArtFile(const std::string& path, int width, int height, std::string& error);

}  // namespace playden
