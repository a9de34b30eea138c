// WAV files of 16-bit mono PCM, for listening to the speaker or measuring it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "services/layer_private.h"

namespace playden {

// Writes the samples as a WAV file; false when the file cannot be written.
bool writeWav(const std::string& path, int sample_rate, std::span<const int16_t> samples);

}  // namespace playden
