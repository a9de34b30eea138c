// Developer tool: renders every picture of a program's table file, enlarged and numbered in
// stream order, into one PNG for review.
// usage: contact_sheet TABLES.txt OUT.png [BACKGROUND-COLOUR-NUMBER] [SCALE]
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "services/art.h"
#include "services/charset.h"
#include "services/console.h"
#include "services/picture.h"
#include "services/png.h"
#include "services/render.h"
#include "tools/table_file.h"

namespace {
// One picture to draw: its label is its place among the pictures, a blank, then its file name
// without folder or extension. The picture's first value halved is its width in pixels and its
// second is its height.
struct Entry {
  std::string name;
  std::vector<int16_t> picture;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: contact_sheet TABLES.txt OUT.png [BACKGROUND] [SCALE]\n";
    return 2;
  }
  const std::string tables = argv[1];
  // With no colour number the background is colour 1, and with no scale each picture pixel becomes
  // a 3 by 3 block.
  const int background = argc > 3 ? std::stoi(argv[3]) : 1;
  const int scale = argc > 4 ? std::stoi(argv[4]) : 3;
  playden::tables::TableFile table;
  std::string error;
  if (!playden::tables::readTableFile(tables, table, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::vector<Entry> entries;
  for (const auto& e : table.entries) {
    // Only picture entries are drawn and numbered, so other entries leave no gap in the numbering.
    if (e.kind != playden::tables::Entry::Kind::Picture) continue;
    auto picture = playden::loadArtFile(e.file, e.width, e.height, error);
    if (!error.empty()) {
      std::cerr << table.where(e) << ": error: " << error << "\n";
      return 1;
    }
    const auto slash = e.path.find_last_of('/');
    // A path of "art/box.art" as the third picture gives "3 box".
    entries.push_back(
        {std::to_string(entries.size() + 1) + " " + e.path.substr(slash + 1, e.path.rfind('.') - slash - 1),
         std::move(picture)});
  }
  if (entries.empty()) {
    std::cerr << "no pictures in " << tables << "\n";
    return 1;
  }

  // Shelf layout: pictures left to right, a new shelf when the sheet's width is reached.
  constexpr int kGap = 12, kLabel = 12, kSheetWidth = 1100;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = kGap, y = kGap, shelf = 0, width = 0;
  for (const Entry& e : entries) {
    // A cell is as wide as the scaled picture or its label at 8 pixels a character, whichever is
    // wider: a 20-pixel picture at scale 3 is 60 wide, but the label "11 scissors" needs 88.
    const int w = std::max(e.picture[0] / 2 * scale, static_cast<int>(e.name.size()) * 8);
    const int h = e.picture[1] * scale + kLabel;
    // The x > kGap test keeps a cell wider than the sheet from starting an empty shelf: it sits
    // alone on its own shelf and widens the sheet.
    if (x + w > kSheetWidth && x > kGap) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    places.push_back({x, y});
    x += w + kGap;
    // Width ends up as the right edge of the widest shelf, including the gap after its last cell.
    width = std::max(width, x);
    shelf = std::max(shelf, h);
  }
  const int height = y + shelf + kGap;
  std::vector<uint32_t> rgb(static_cast<std::size_t>(width) * height, 0x303030);
  constexpr int kPalette = 1;  // cyan, magenta, white: the palette every program draws with
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& pic = entries[i].picture;
    const int pw = pic[0] / 2, ph = pic[1];
    for (int py = 0; py < ph * scale; ++py) {
      for (int px = 0; px < pw * scale; ++px) {
        // Dividing by scale maps every screen pixel of the block back to the same picture pixel.
        rgb[(places[i].y + py) * width + places[i].x + px] =
            playden::pixelColour(background, kPalette, playden::pictureColour(pic, px / scale, py / scale));
      }
    }
    const std::string label = playden::pc(entries[i].name);
    for (std::size_t c = 0; c < label.size(); ++c) {
      // The label sits 3 pixels below the picture, inside the 12-pixel band kept for it.
      const int left = places[i].x + static_cast<int>(c) * 8, top = places[i].y + ph * scale + 3;
      playden::drawGlyph(static_cast<uint8_t>(label[c]), [&](int gx, int gy, bool on) {
        if (on) rgb[(top + gy) * width + left + gx] = 0xFFFFFF;
      });
    }
  }
  if (!playden::writePng(argv[2], width, height, rgb)) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
