// The PC character set: the 8x8 font (generated at build time from a console font) and the
// mapping of Unicode text onto it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace playden {

// 256 glyphs of 8 rows; bit 7 of a row is the leftmost pixel.
extern const uint8_t kPcFont8x8[256][8];

// The PC character for a Unicode code point, or -1 where the PC set has none.
int pcCharForCodePoint(uint32_t code_point);

// Decodes `bytes` as UTF-8 onto the PC character set when the whole text is valid UTF-8 (a
// character with no PC counterpart becomes '?'); otherwise the bytes are taken as PC characters.
std::string toPcCharset(std::string_view bytes);

// The PC character text of a UTF-8 literal, for program texts such as "▓▓".
std::string pc(std::string_view utf8);

}  // namespace playden
