// The PC character set: the 8x8 font (generated at build time from a console font) and the
// mapping of Unicode text onto it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace playden {

// 256 glyphs of 8 rows; bit 7 of a row is the leftmost pixel.
extern const uint8_t kPcFont8x8[256][8];

// Draws character `ch` of the font: plot(x, y, on) for each of its 8 x 8 pixels, row by row.
template <class Plot>
void drawGlyph(uint8_t ch, Plot&& plot) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) plot(x, y, (kPcFont8x8[ch][y] & (0x80 >> x)) != 0);
  }
}

// Decodes the UTF-8 sequence at `pos` and moves past it; false, with `pos` unmoved, where the
// bytes there are not valid UTF-8 (overlong forms and surrogates included).
bool decodeUtf8(std::string_view text, std::size_t& pos, uint32_t& code_point);
// How many bytes the UTF-8 sequence that `lead` starts has: 1 to 4, or 0 for a byte that cannot
// lead one.
int utf8SequenceLength(uint8_t lead);

// The PC character for a Unicode code point, or -1 where the PC set has none.
int pcCharForCodePoint(uint32_t code_point);

// Decodes `bytes` as UTF-8 onto the PC character set when the whole text is valid UTF-8 (a
// character with no PC counterpart becomes '?'); otherwise the bytes are taken as PC characters.
std::string toPcCharset(std::string_view bytes);
// Where each character of toPcCharset()'s text came from, for a writer that puts bytes back.
struct PcCharSources {
  std::vector<std::size_t> first_byte;  // of each character
  std::vector<bool> substituted;        // a '?' for a character the PC set lacks
  bool utf8 = true;                     // read as UTF-8, else byte for byte
};
std::string toPcCharset(std::string_view bytes, PcCharSources& sources);

// PC characters as UTF-8 text, which toPcCharset() reads back to the same characters.
std::string pcToUtf8(std::string_view pc_text);
// The PC character text of a UTF-8 literal, for program texts such as "▓▓".
std::string pc(std::string_view utf8);

}  // namespace playden
