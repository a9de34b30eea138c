// PNG files of screens: written for screenshots and reference images, read back to compare them.
// The writer stores a screen's few colours as a palette, deflated with zlib. The reader takes the
// 8-bit RGB and RGBA files and the palette files (1, 2, 4 or 8 bits a pixel) that our writer
// and common image tools produce, not interlaced; anything else is refused with a reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/layer_private.h"

namespace playden {

// Pixels as 0xRRGGBB, row by row from the top left.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
};

// The PNG file's bytes for RGB pixels; `rgb` holds width x height pixels.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint32_t>& rgb);
// Writes RGB pixels as a PNG file; false on failure.
bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);

// The same for pixels with alpha, 0xAARRGGBB (an icon on a clear ground), stored as 8-bit RGBA.
std::vector<uint8_t> encodePngWithAlpha(int width, int height, const std::vector<uint32_t>& argb);
bool writePngWithAlpha(const std::string& path, int width, int height, const std::vector<uint32_t>& argb);

// Decodes a PNG file's bytes into `image`. On failure returns false, leaves `image` empty and
// says why in `error`. Alpha is dropped: screens are opaque.
bool decodePng(const std::vector<uint8_t>& bytes, PngImage& image, std::string& error);
// Reads a PNG file; on failure `error` names the file and the reason.
bool readPng(const std::string& path, PngImage& image, std::string& error);

}  // namespace playden
