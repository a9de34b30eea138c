/*
 * Maps between Unicode text and the 256-character PC set through kPcToUnicode. decodeUtf8 checks
 * and reads one sequence at a time. decodeToPc turns a whole text into PC characters only when
 * every sequence is valid, else it keeps the bytes as they are, and it can record each character's
 * source. pcToUtf8 writes PC characters back as UTF-8.
 */
#include "services/charset.h"

#include <unordered_map>

namespace playden {

extern const uint16_t kPcToUnicode[256];

int pcCharForCodePoint(uint32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7f) return static_cast<int>(code_point);
  static const std::unordered_map<uint32_t, int> table = [] {
    std::unordered_map<uint32_t, int> map;
    // Filled from 255 down, so where two PC characters share a code point the lower one wins; the
    // lines after add look-alike code points.
    for (int i = 255; i >= 0; --i) map[kPcToUnicode[i]] = i;
    map[0x00B5] = 0xE6;  // micro sign, drawn as mu
    map[0x03B2] = 0xE1;  // beta, drawn as sharp s
    map[0x2219] = 0xF9;
    return map;
  }();
  if (code_point < 0x20) return static_cast<int>(code_point);  // controls pass through
  const auto it = table.find(code_point);
  return it == table.end() ? -1 : it->second;
}

int utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

bool decodeUtf8(std::string_view s, std::size_t& i, uint32_t& cp) {
  static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<uint8_t>(s[i]);
  const int length = utf8SequenceLength(lead);
  if (length == 0 || i + length > s.size()) return false;
  // The lead byte keeps only its payload bits: 0x1F for a two-byte lead, 0x0F for three, 0x07 for
  // four.
  cp = length == 1 ? lead : lead & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms fall below the smallest value for their length: C0 80 decodes to 0, under 0x80,
  // and is refused. `i` moves only here, so a refusal leaves it unmoved.
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += static_cast<std::size_t>(length);
  return true;
}

namespace {
std::string decodeToPc(std::string_view bytes, PcCharSources* sources) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t first = i;
    uint32_t cp;
    // One bad sequence anywhere discards what was decoded and takes the whole text byte for byte,
    // each character its own source.
    if (!decodeUtf8(bytes, i, cp)) {  // not UTF-8: bytes are PC characters
      if (sources != nullptr) {
        sources->utf8 = false;
        sources->first_byte.resize(bytes.size());
        for (std::size_t k = 0; k < bytes.size(); ++k) sources->first_byte[k] = k;
        sources->substituted.assign(bytes.size(), false);
      }
      return std::string(bytes);
    }
    // A leading byte-order mark yields no character and no source entry, so sources stay one per
    // output character.
    if (cp == 0xFEFF && out.empty()) continue;  // byte-order mark
    const int pc_char = pcCharForCodePoint(cp);
    out += static_cast<char>(pc_char < 0 ? '?' : pc_char);
    if (sources != nullptr) {
      sources->first_byte.push_back(first);
      sources->substituted.push_back(pc_char < 0);
    }
  }
  return out;
}
}  // namespace

std::string toPcCharset(std::string_view bytes) { return decodeToPc(bytes, nullptr); }

std::string toPcCharset(std::string_view bytes, PcCharSources& sources) {
  sources = {};
  return decodeToPc(bytes, &sources);
}

std::string pcToUtf8(std::string_view pc_text) {
  std::string out;
  out.reserve(pc_text.size());
  for (const char c : pc_text) {
    const auto ch = static_cast<uint8_t>(c);
    // Below 127 the PC character is its ASCII code (controls included); 127 is the house, and
    // every character above it has its own code point, written in two or three bytes.
    const uint32_t cp = ch < 0x7f ? ch : kPcToUnicode[ch];
    // Table entries are 16-bit, so two or three bytes always suffice: 0xE9 becomes C3 A9.
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string pc(std::string_view utf8) { return toPcCharset(utf8); }

}  // namespace playden
