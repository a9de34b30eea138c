// Text and graphics screens, the cursor and printing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "services/console.h"
#include "services/services.h"

namespace playden {

namespace {
// Keeps the low four bits, so any value names one of the 16 colours: 17 becomes 1.
int clampColour(int colour) { return colour & 0x0f; }
}  // namespace

// Release ordering makes the stores before it visible to a reader that loads the new count with
// acquire ordering.
void Services::touchScreen() { console_.screen_seq.fetch_add(1, std::memory_order_release); }

int Services::screenColumns() const { return textColumns(console_); }
// The stored column counts from 0; the minimum caps the answer at the width, so a stored 40 on a
// 40-column screen reads as 40.
int Services::cursorColumn() const { return std::min(console_.cursor_col + 1, screenColumns()); }

void Services::setTextColours(int foreground, int background, int border) {
  // The foreground keeps five bits, 0 to 31, where the background and border keep four.
  console_.text_foreground = static_cast<uint8_t>(foreground & 0x1f);
  console_.text_background = static_cast<uint8_t>(clampColour(background));
  videoStore(console_.text_border, static_cast<uint8_t>(clampColour(border)));
  touchScreen();
}

void Services::textScreen(int columns, int foreground, int background, int border) {
  videoStore(console_.mode, columns == 80 ? VideoMode::Text80 : VideoMode::Text40);
  // The colours are set first so that clearScreen blanks the cells with the new attribute.
  setTextColours(foreground, background, border);
  clearScreen();
}

void Services::graphicsScreen() {
  videoStore(console_.mode, VideoMode::Graphics);
  clearScreen();
}

void Services::forceGraphicsMode() {
  // Whatever a child left behind: mode 4 with the power-on colour registers.
  videoStore(console_.mode, VideoMode::Graphics);
  videoStore(console_.gfx_background, uint8_t{0});
  videoStore(console_.gfx_palette, uint8_t{1});
  clearScreen();
}

void Services::setColours(int background, int palette) {
  // raiseError does not return, so only values 0 to 255 reach the stores; the palette keeps its
  // low bit, so 2 becomes 0 and 3 becomes 1.
  if (background < 0 || background > 255 || palette < 0 || palette > 255) {
    raiseError(error_code::kIllegalFunctionCall);
  }
  videoStore(console_.gfx_background, static_cast<uint8_t>(background));
  videoStore(console_.gfx_palette, static_cast<uint8_t>(palette & 1));
  touchScreen();
}

void Services::clearScreen() {
  // Both the pixels and the text cells are cleared whatever the mode, so the other screen is blank
  // when it is chosen later.
  for (auto& row : console_.pixels) {
    for (auto& pixel : row) videoStore(pixel, uint8_t{0});
  }
  const Console::Cell blank{' ', textAttribute(console_)};
  for (auto& row : console_.cells) {
    for (auto& cell : row) videoStore(cell, blank);
  }
  console_.cursor_row = 0;
  console_.cursor_col = 0;
  touchScreen();
  clearTouchAreas();  // a new screen names its own places
}

void Services::cursor(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > screenColumns()) {
    raiseError(error_code::kIllegalFunctionCall,
               "cursor row " + std::to_string(row) + ", column " + std::to_string(column) + " is outside the screen");
  }
  console_.cursor_row = static_cast<uint8_t>(row - 1);
  console_.cursor_col = static_cast<uint8_t>(column - 1);
}

void Services::printText(std::string_view text, bool end_line) {
  // The cast keeps bytes 128 to 255 of the PC set from turning negative.
  for (char ch : text) printChar(console_, static_cast<uint8_t>(ch));
  // A line that exactly filled its row has already reached the next one.
  if (end_line) newLine(console_);
  touchScreen();
}

void Services::printInRow(std::string_view text) {
  // These are the columns left in the row, never below 0: with the cursor at stored column 37 of
  // 40, room is 3 and "HELLO" prints as "HEL".
  const auto room = static_cast<std::size_t>(std::max(0, screenColumns() - console_.cursor_col));
  for (char ch : text.substr(0, std::min(room, text.size()))) printChar(console_, static_cast<uint8_t>(ch));
  touchScreen();
}

std::string Services::formatNumber(double value) {
  // Single precision, shown with up to 7 significant digits like the PC's BASIC.
  const float v = static_cast<float>(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(std::fabs(v)));
  std::string digits = buf;
  if (digits.find('E') == std::string::npos && digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  // 0.5 is formatted as "0.5" and returned as " .5 "; -0.25 becomes "-.25 ".
  if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);  // .5, as the PC printed it
  return (v < 0 ? "-" : " ") + digits + " ";
}

void Services::printNumber(double value, bool end_line) { printText(formatNumber(value), end_line); }

}  // namespace playden
