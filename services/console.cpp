/*
 * Keeps the console's power-on state and its text output. A printed character passes printChar,
 * which first takes a wrap left pending by newLine. It then goes to putGlyph, which draws it as
 * 8x8 pixels on the graphics screen or as one cell on a text screen. newLine scrolls with scrollUp
 * from the last row. Every write to pixels and cells goes through videoStore. None of these
 * functions moves screen_seq, so a caller bumps it after its changes.
 */
#include "services/console.h"

#include <cstring>

#include "services/charset.h"

namespace playden {

void resetConsole(Console& console) {
  console.magic = Console::kMagic;
  console.layout_version = Console::kLayoutVersion;
  console.mode = VideoMode::Text80;
  console.gfx_background = 0;
  console.gfx_palette = 1;
  console.text_foreground = 7;
  console.text_background = 0;
  console.text_border = 0;
  console.cursor_row = 0;
  console.cursor_col = 0;
  std::memset(console.pixels, 0, sizeof console.pixels);
  for (auto& row : console.cells) {
    // 0x07 is foreground 7 on background 0, the same attribute textAttribute gives for the colours
    // set above.
    for (auto& cell : row) cell = {' ', 0x07};
  }
  console.screen_seq.store(0);
  console.clipped_pixels = 0;
  console.key_head.store(0);
  console.key_tail.store(0);
  std::memset(console.key_ring, 0, sizeof console.key_ring);
  console.wake_seq.store(0);
  console.epoch_ns = 0;
  console.virtual_ns.store(0);
  console.virtual_time.store(0);
  console.speaker_written.store(0);
  std::memset(console.speaker, 0, sizeof console.speaker);
  console.quit_requested.store(0);
  console.unsaved_work.store(0);
  console.touch_area_count.store(0);
  console.offered_key_count.store(0);
  console.text_entry.store(0);
  console.touch_seq.store(0);
}

uint8_t textAttribute(const Console& console) {
  // Colours above 15 lose their high bits: foreground 14 on background 1 gives 0x0e | 0x10 = 0x1e.
  return static_cast<uint8_t>((console.text_foreground & 0x0f) | ((console.text_background & 0x0f) << 4));
}

void scrollUp(Console& console) {
  // Moved one by one (videoStore), from the top down, since the window may be showing them.
  if (console.mode == VideoMode::Graphics) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // Row y takes row y + 8, and the last eight rows, 192 to 199, become colour 0.
        videoStore(console.pixels[y][x], y + kCellSize < kScreenHeight ? console.pixels[y + kCellSize][x] : uint8_t{0});
      }
    }
  } else {
    const Console::Cell blank{' ', textAttribute(console)};
    for (int row = 0; row < kTextRows; ++row) {
      for (int col = 0; col < kMaxTextColumns; ++col) {
        videoStore(console.cells[row][col], row + 1 < kTextRows ? console.cells[row + 1][col] : blank);
      }
    }
  }
}

int textColumns(const Console& console) { return videoLoad(console.mode) == VideoMode::Text80 ? 80 : 40; }

void putGlyph(Console& console, int row, int column, uint8_t ch) {
  if (console.mode == VideoMode::Graphics) {
    drawGlyph(ch, [&](int x, int y, bool on) {
      // There is no bounds check here: on the graphics screen, row must be below 25 and column
      // below 40.
      videoStore(console.pixels[row * kCellSize + y][column * kCellSize + x], on ? uint8_t{3} : uint8_t{0});
    });
  } else {
    videoStore(console.cells[row][column], Console::Cell{ch, textAttribute(console)});
  }
}

void newLine(Console& console) {
  console.cursor_col = 0;
  if (console.cursor_row + 1 >= kTextRows) {
    scrollUp(console);
  } else {
    ++console.cursor_row;
  }
}

void printChar(Console& console, uint8_t ch) {
  if (console.cursor_col >= textColumns(console)) newLine(console);  // the wrap left pending
  putGlyph(console, console.cursor_row, console.cursor_col, ch);
  ++console.cursor_col;
}

}  // namespace playden
