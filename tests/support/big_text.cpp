/*
 * Recognises PC-font glyphs drawn at a whole-number scale on the 320 by 200 headless screen,
 * counting any non-zero pixel as lit. bigCharAt guesses a character from one sample per font
 * pixel, and glyphStandsAt then confirms every screen pixel of it. findBigText scans every
 * top-left position using glyphStandsAt alone.
 */
#include "tests/support/big_text.h"

#include <algorithm>

#include "services/charset.h"

namespace playden::test_support {

namespace {
constexpr int kWidth = 320, kHeight = 200;

bool glyphStandsAt(const HeadlessHost& host, int x, int y, uint8_t ch, int scale) {
  const int side = 8 * scale;
  if (x < 0 || y < 0 || x + side > kWidth || y + side > kHeight) return false;
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) {
      // Each screen pixel maps back to font row py / scale and bit px / scale; at scale 2, px 5
      // reads bit 0x80 >> 2, and a pixel must be lit exactly where that bit is set.
      const bool on = (kPcFont8x8[ch][py / scale] & (0x80 >> (px / scale))) != 0;
      if (on != (host.pixel(x + px, y + py) != 0)) return false;
    }
  }
  return true;
}
}  // namespace

char bigCharAt(const HeadlessHost& host, int x, int y, int scale) {
  if (x < 0 || y < 0 || x + 8 * scale > kWidth || y + 8 * scale > kHeight) return '\x01';
  // One pixel of each scaled font pixel names the one glyph it can be; all of them then decide.
  uint8_t rows[8] = {};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (host.pixel(x + c * scale, y + r * scale) != 0) rows[r] = static_cast<uint8_t>(rows[r] | (0x80 >> c));
    }
  }
  // Only printable ASCII is tried, and only the first glyph whose rows match is checked in full;
  // if that check fails, no other glyph is tried.
  for (int ch = ' '; ch < 127; ++ch) {
    if (std::equal(rows, rows + 8, kPcFont8x8[ch])) {
      return glyphStandsAt(host, x, y, static_cast<uint8_t>(ch), scale) ? static_cast<char>(ch) : '\x01';
    }
  }
  return '\x01';
}

std::string bigTextAt(const HeadlessHost& host, int x, int y, int length, int scale) {
  std::string text;
  for (int i = 0; i < length; ++i) text += bigCharAt(host, x + 8 * scale * i, y, scale);
  return text;
}

BigTextPlace findBigText(const HeadlessHost& host, const std::string& text, int scale) {
  if (text.empty()) return {};
  const int width = static_cast<int>(text.size()) * 8 * scale;
  // Positions are tried row by row from the top and left to right within a row, so the match
  // returned is the highest and then the leftmost.
  for (int y = 0; y + 8 * scale <= kHeight; ++y) {
    for (int x = 0; x + width <= kWidth; ++x) {
      bool all = true;
      for (std::size_t i = 0; all && i < text.size(); ++i) {
        all = glyphStandsAt(host, x + 8 * scale * static_cast<int>(i), y, static_cast<uint8_t>(text[i]), scale);
      }
      if (all) return {x, y};
    }
  }
  return {};
}

}  // namespace playden::test_support
