// Picture arrays and lines on the graphics screen.
#include <algorithm>
#include <cstdlib>

#include "services/console.h"
#include "services/picture.h"
#include "services/services.h"

namespace playden {

void Services::putPicture(int x, int y, std::span<const int16_t> picture, PutMode mode) {
  if (picture.size() < 2 || picture[0] < 0 || picture[1] < 0) raiseError(error_code::kIllegalFunctionCall);
  const int width = picture[0] / 2;
  const int height = picture[1];
  if (static_cast<int>(picture.size()) < pictureWords(width, height)) {
    raiseError(error_code::kIllegalFunctionCall, "picture array too small");
  }
  // Rows of 2-bit pixels, four to a byte, the first byte of a word its low byte: read byte by
  // byte here rather than through pictureColour, as whole screens of pictures are put.
  const int row_bytes = (width * 2 + 7) / 8;
  const auto byte_at = [&picture](int index) {
    const auto word = static_cast<uint16_t>(picture[2 + static_cast<std::size_t>(index / 2)]);
    return static_cast<uint8_t>(index % 2 == 0 ? word & 0xff : word >> 8);
  };
  for (int py = 0; py < height; ++py) {
    const int sy = y + py;
    if (sy < 0 || sy >= kScreenHeight) {  // clipped at the screen's edge
      console_.clipped_pixels += static_cast<uint32_t>(width);
      continue;
    }
    for (int px = 0; px < width; ++px) {
      const int sx = x + px;
      if (sx < 0 || sx >= kScreenWidth) {
        ++console_.clipped_pixels;
        continue;
      }
      const auto colour = static_cast<uint8_t>((byte_at(py * row_bytes + px / 4) >> (6 - 2 * (px % 4))) & 3);
      uint8_t& pixel = console_.pixels[sy][sx];
      videoStore(pixel, mode == PutMode::Copy ? colour : static_cast<uint8_t>(pixel ^ colour));
    }
  }
  touchScreen();
}

void Services::drawLine(int x1, int y1, int x2, int y2, int colour) {
  // Always stepped from the same end, so a line covers the same pixels whichever way it is given.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const auto c = static_cast<uint8_t>(colour & 3);
  if (y1 == y2) {
    // A row, the stroke boxes are filled with: straight along it, the same pixels as stepping.
    const bool row_shown = y1 >= 0 && y1 < kScreenHeight;
    const int from = row_shown ? std::max(x1, 0) : x2 + 1, to = row_shown ? std::min(x2, kScreenWidth - 1) : x2;
    for (int x = from; x <= to; ++x) videoStore(console_.pixels[y1][x], c);
    console_.clipped_pixels += static_cast<uint32_t>((x2 - x1 + 1) - std::max(0, to - from + 1));
    touchScreen();
    return;
  }
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (x1 >= 0 && x1 < kScreenWidth && y1 >= 0 && y1 < kScreenHeight) {
      videoStore(console_.pixels[y1][x1], c);
    } else {
      ++console_.clipped_pixels;
    }
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  touchScreen();
}

}  // namespace playden
