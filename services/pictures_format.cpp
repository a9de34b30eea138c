/*
 * Reads one pixel's 2-bit colour; word 0 holds the width in bits, so (bits + 7) / 8 gives each
 * row's bytes.
 */
#include "services/picture.h"

namespace playden {

int pictureColour(std::span<const int16_t> picture, int x, int y) {
  const int row_bytes = (picture[0] + 7) / 8;
  const int byte_index = y * row_bytes + x / 4;
  const auto word = static_cast<uint16_t>(picture[2 + byte_index / 2]);
  const uint8_t byte = (byte_index % 2 == 0) ? (word & 0xff) : (word >> 8);
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

}  // namespace playden
