#include "services/host/console_teletype.h"

#include <cstring>

#include "services/charset.h"

namespace playden {

namespace {
// How many bytes a UTF-8 sequence starting with `lead` has; 0 for a byte that cannot lead one.
std::size_t sequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Where the text stops being whole: the start of a multi-byte sequence at its end that still
// lacks continuation bytes, or text.size().
std::size_t wholeLength(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto byte = static_cast<uint8_t>(text[n - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = sequenceLength(byte);
    return length > back ? n - back : n;
  }
  return n;
}
}  // namespace

void ConsoleTeletype::write(std::string_view bytes) {
  pending_.append(bytes);
  const std::size_t whole = wholeLength(pending_);
  const std::string text = toPcCharset(std::string_view(pending_).substr(0, whole));
  pending_.erase(0, whole);
  for (char ch : text) put(static_cast<uint8_t>(ch));
  console_.screen_seq.fetch_add(1, std::memory_order_release);
}

int ConsoleTeletype::columns() const {
  return console_.mode == VideoMode::Text80 ? 80 : 40;
}

void ConsoleTeletype::put(uint8_t ch) {
  switch (ch) {
    case '\n':
      newLine();
      return;
    case '\r':
      console_.cursor_col = 0;
      return;
    case '\t':
      do putGlyph(' ');
      while (console_.cursor_col % 8 != 0 && console_.cursor_col < columns());
      return;
    case '\b':
      if (console_.cursor_col > 0) --console_.cursor_col;
      return;
    case '\a':
      return;  // the bell is the program's to ring, not the screen's
    default:
      putGlyph(ch);
  }
}

void ConsoleTeletype::putGlyph(uint8_t ch) {
  if (console_.cursor_col >= columns()) newLine();  // the wrap left pending by a full row
  const int row = console_.cursor_row;
  const int col = console_.cursor_col;
  if (console_.mode == VideoMode::Graphics) {
    for (int y = 0; y < kCellSize; ++y) {
      uint8_t* line = &console_.pixels[row * kCellSize + y][col * kCellSize];
      for (int x = 0; x < kCellSize; ++x) line[x] = (kPcFont8x8[ch][y] & (0x80 >> x)) ? 3 : 0;
    }
  } else {
    console_.cells[row][col] = {ch, textAttribute(console_)};
  }
  ++console_.cursor_col;
}

void ConsoleTeletype::newLine() {
  console_.cursor_col = 0;
  if (console_.cursor_row + 1 >= kTextRows) {
    scrollUp(console_);
  } else {
    ++console_.cursor_row;
  }
}

}  // namespace playden
