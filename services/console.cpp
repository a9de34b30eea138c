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
}

uint8_t textAttribute(const Console& console) {
  return static_cast<uint8_t>((console.text_foreground & 0x0f) | ((console.text_background & 0x0f) << 4));
}

void scrollUp(Console& console) {
  if (console.mode == VideoMode::Graphics) {
    std::memmove(console.pixels[0], console.pixels[kCellSize], sizeof(console.pixels[0]) * (kScreenHeight - kCellSize));
    std::memset(console.pixels[kScreenHeight - kCellSize], 0, sizeof(console.pixels[0]) * kCellSize);
  } else {
    std::memmove(console.cells[0], console.cells[1], sizeof(console.cells[0]) * (kTextRows - 1));
    const uint8_t attr = textAttribute(console);
    for (auto& cell : console.cells[kTextRows - 1]) cell = {' ', attr};
  }
}

int textColumns(const Console& console) { return console.mode == VideoMode::Text80 ? 80 : 40; }

void putGlyph(Console& console, int row, int column, uint8_t ch) {
  if (console.mode == VideoMode::Graphics) {
    drawGlyph(ch, [&](int x, int y, bool on) {
      console.pixels[row * kCellSize + y][column * kCellSize + x] = on ? 3 : 0;
    });
  } else {
    console.cells[row][column] = {ch, textAttribute(console)};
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
