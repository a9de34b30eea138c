// The picture array: word 0 the width in bits (twice the pixels), word 1 the height, then rows of
// 2-bit pixels, four to a byte, leftmost in the high bits, each row padded to a whole byte.
#pragma once

#include <cstdint>
#include <span>

namespace playden {

// Words a picture of this size takes, header included.
constexpr int pictureWords(int width_px, int height) {
  const int row_bytes = (width_px * 2 + 7) / 8;
  return 2 + (row_bytes * height + 1) / 2;
}
// The colour number of pixel (x, y) of a picture.
int pictureColour(std::span<const int16_t> picture, int x, int y);

}  // namespace playden
