// Build-time tool: the package's icon, drawn from a picture of a program's tables (the launcher's
// carrying case) on a clear square, as the display shows it: the PC's pixels are 1.2 times as
// tall as they are wide. Each icon pixel averages the picture under it, so small sizes stay
// smooth.
// usage: make_icon TABLES.txt PICTURE SIZE OUT.png
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "services/art.h"
#include "services/picture.h"
#include "services/png.h"
#include "services/render.h"
#include "tools/table_file.h"

int main(int argc, char** argv) {
  using namespace playden;
  if (argc != 5) {
    std::cerr << "usage: make_icon TABLES.txt PICTURE SIZE OUT.png\n";
    return 2;
  }
  const std::string wanted = argv[2];
  const int size = std::stoi(argv[3]);
  tables::TableFile table;
  std::string error;
  if (!tables::readTableFile(argv[1], table, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::vector<int16_t> picture;
  for (const auto& entry : table.entries) {
    if (entry.kind == tables::Entry::Kind::Picture && entry.name == wanted) {
      picture = loadArtFile(entry.file, entry.width, entry.height, error);
      break;
    }
  }
  if (picture.empty() || size < 8 || size > 1024) {
    std::cerr << argv[1] << ": no picture " << wanted << (error.empty() ? "" : ": ") << error << "\n";
    return 1;
  }
  const int width = picture[0] / 2, height = picture[1];
  constexpr double kPixelAspect = 1.2;  // a 320 x 200 screen shown at 4:3
  const double shown_height = height * kPixelAspect;
  const double scale = size / std::max<double>(width, shown_height);
  const double left = (size - width * scale) / 2, top = (size - shown_height * scale) / 2;
  constexpr int kSamples = 8;  // per side of an icon pixel
  constexpr int kBackground = 1, kPalette = 1;
  std::vector<uint32_t> argb(static_cast<std::size_t>(size) * size, 0);
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = (ox + (sx + 0.5) / kSamples - left) / scale;
          const double py = (oy + (sy + 0.5) / kSamples - top) / (scale * kPixelAspect);
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          const int colour = pictureColour(picture, static_cast<int>(px), static_cast<int>(py));
          if (colour == 0) continue;  // the picture's background is clear
          const uint32_t rgb = pixelColour(kBackground, kPalette, colour);
          r += (rgb >> 16) & 0xFF;
          g += (rgb >> 8) & 0xFF;
          b += rgb & 0xFF;
          a += 1;
        }
      }
      if (a == 0) continue;
      const auto channel = [&](double sum) { return static_cast<uint32_t>(sum / a + 0.5); };
      const uint32_t alpha = static_cast<uint32_t>(255.0 * a / (kSamples * kSamples) + 0.5);
      argb[static_cast<std::size_t>(oy) * size + ox] = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  if (!writePngWithAlpha(argv[4], size, size, argb)) {
    std::cerr << "cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
