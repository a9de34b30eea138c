// Developer tool: draws PARCEL's state map enlarged, with every state's point marked as the game
// marks it, numbered, and named in a legend, and lists any state whose point lacks a closed region
// of its own. The closed regions are shown in the game's blue, the land's outside darker, and a
// region that fails a state in red.
// usage: state_map_sheet TABLES.txt OUT.png [MAP.txt]   (MAP.txt: review a candidate map instead)
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "services/art.h"
#include "services/charset.h"
#include "services/picture.h"
#include "services/png.h"
#include "services/render.h"
#include "tools/state_map.h"
#include "tools/table_file.h"

namespace {

// Each map pixel becomes an 8 x 8 block. The legend has columns 150 pixels wide and rows 12 pixels
// apart.
constexpr int kScale = 8, kLegendColumn = 150, kLineHeight = 12, kMargin = 16;
// Colours are 0xRRGGBB, the form pixelColour returns.
constexpr uint32_t kOutside = 0x000060, kFault = 0xAA0000, kShadow = 0x000000, kText = 0xFFFFFF;

struct Sheet {
  int width, height;
  std::vector<uint32_t> rgb;
  // Pixels outside the sheet are dropped, so text and shadows near an edge are clipped.
  void set(int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) rgb[static_cast<std::size_t>(y) * width + x] = colour;
  }
  // The text is converted to the PC code page and its glyphs are placed 8 pixels apart. Each lit
  // pixel puts a black shadow one step down and right first, then the white pixel, so a glyph's
  // own pixels cover the shadows of its neighbours.
  void text(int left, int top, const std::string& utf8) {
    const std::string line = playden::pc(utf8);
    for (std::size_t c = 0; c < line.size(); ++c) {
      const int x = left + static_cast<int>(c) * 8;
      playden::drawGlyph(static_cast<uint8_t>(line[c]), [&](int gx, int gy, bool on) {
        if (!on) return;
        set(x + gx + 1, top + gy + 1, kShadow);
        set(x + gx, top + gy, kText);
      });
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace playden;
  if (argc < 3) {
    std::cerr << "usage: state_map_sheet TABLES.txt OUT.png [MAP.txt]\n";
    return 2;
  }
  tables::TableFile table;
  std::string error;
  if (!tables::readTableFile(argv[1], table, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::vector<int16_t> map, marker;
  for (const auto& entry : table.entries) {
    if (entry.kind != tables::Entry::Kind::Picture || (entry.name != "map" && entry.name != "marker")) continue;
    // A third argument replaces only the map's file, still read at the size the table gives. The
    // marker always comes from the table.
    const std::string file = entry.name == "map" && argc > 3 ? argv[3] : entry.file;
    auto picture = loadArtFile(file, entry.width, entry.height, error);
    if (!error.empty()) {
      std::cerr << file << ": error: " << error << "\n";
      return 1;
    }
    (entry.name == "map" ? map : marker) = std::move(picture);
  }
  const auto states = state_map::statesOf(table);
  if (map.empty() || marker.empty() || states.empty()) {
    std::cerr << argv[1] << ": no map, marker or states\n";
    return 1;
  }

  const auto regions = state_map::findRegions(map);
  // Indexed by region number: true for a region that holds the point of a state with a fault.
  std::vector<bool> failed_region(regions.open.size(), false);
  int failures = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto faults = state_map::faults(regions, states, i);
    if (faults.empty()) continue;
    ++failures;
    std::cout << i + 1 << " " << states[i].name << " (" << states[i].x << ", " << states[i].y << "):";
    for (const auto& f : faults) std::cout << " " << f << ";";
    std::cout << "\n";
    const int r = regions.at(states[i].x, states[i].y);
    // A point on a line has region -1 and colours no region.
    if (r >= 0) failed_region[r] = true;
  }
  std::cout << states.size() - failures << " of " << states.size()
            << " states hold their point in a closed region of their own\n";

  const int map_w = regions.width * kScale, map_h = regions.height * kScale;
  // The legend uses two columns of rows = half the states, rounded up. With 7 states, rows is 4:
  // states 1 to 4 go in column 0 and states 5 to 7 in column 1.
  const int rows = static_cast<int>(states.size() + 1) / 2;
  // The width is the map, a margin left of it, one between it and the legend, one after the
  // legend, and two legend columns. The height is the taller of the map and the legend, plus top
  // and bottom margins.
  Sheet sheet{map_w + kMargin * 3 + 2 * kLegendColumn, std::max(map_h, rows * kLineHeight) + 2 * kMargin, {}};
  sheet.rgb.assign(static_cast<std::size_t>(sheet.width) * sheet.height, 0x303030);
  constexpr int kBackground = 1, kPalette = 1;  // the game's blue screen
  // The 4 x 4 marker is placed so that its pixel (2, 2) lies on the state's point. For a point at
  // (50, 30) it covers x 48 to 51 and y 28 to 31, and map pixel (49, 30) is XOR-ed with marker
  // pixel (1, 2).
  auto colourAt = [&](int x, int y) {
    int colour = pictureColour(map, x, y);
    for (const auto& s : states) {  // the markers, XOR-ed in as the game draws them
      if (x >= s.x - 2 && x < s.x + 2 && y >= s.y - 2 && y < s.y + 2)
        colour ^= pictureColour(marker, x - s.x + 2, y - s.y + 2);
    }
    return colour;
  };
  for (int y = 0; y < regions.height; ++y) {
    for (int x = 0; x < regions.width; ++x) {
      const int colour = colourAt(x, y), r = regions.at(x, y);
      uint32_t rgb = pixelColour(kBackground, kPalette, colour);
      // Only pixels still colour 0 after the markers are recoloured, so lines and markers keep the
      // game's colours. The red of a failed region wins over the darker outside.
      if (colour == 0 && r >= 0 && failed_region[r])
        rgb = kFault;
      else if (colour == 0 && r >= 0 && regions.open[r])
        rgb = kOutside;
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) sheet.set(kMargin + x * kScale + dx, kMargin + y * kScale + dy, rgb);
      }
    }
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto& s = states[i];
    // The number starts two screen pixels right of the marker's right edge and 4 pixels above the
    // top of the point's block.
    sheet.text(kMargin + (s.x + 2) * kScale + 2, kMargin + s.y * kScale - 4, std::to_string(i + 1));
    const int column = static_cast<int>(i) / rows, row = static_cast<int>(i) % rows;
    sheet.text(map_w + 2 * kMargin + column * kLegendColumn, kMargin + row * kLineHeight,
               std::to_string(i + 1) + " " + s.name);
  }
  if (!writePng(argv[2], sheet.width, sheet.height, sheet.rgb)) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  // The exit status is 1 whenever any state has a fault, even though the sheet was written.
  return failures == 0 ? 0 : 1;
}
