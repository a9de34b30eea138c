#include "services/host/console_teletype.h"

#include "services/charset.h"

namespace playden {

namespace {
// Where the text stops being whole: the start of a multi-byte sequence at its end that still
// lacks continuation bytes, or text.size().
std::size_t wholeLength(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto byte = static_cast<uint8_t>(text[n - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const auto length = static_cast<std::size_t>(utf8SequenceLength(byte));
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

void ConsoleTeletype::put(uint8_t ch) {
  switch (ch) {
    case '\n': newLine(console_); return;
    case '\r': console_.cursor_col = 0; return;
    case '\t':
      do printChar(console_, ' ');
      while (console_.cursor_col % 8 != 0 && console_.cursor_col < textColumns(console_));
      return;
    case '\b':
      if (console_.cursor_col > 0) --console_.cursor_col;
      return;
    case '\a': return;  // the bell is the program's to ring, not the screen's
    default: printChar(console_, ch);
  }
}

}  // namespace playden
