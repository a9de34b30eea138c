#include "services/charset.h"

#include <unordered_map>

namespace playden {

extern const uint16_t kPcToUnicode[256];

int pcCharForCodePoint(uint32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7f) return static_cast<int>(code_point);
  static const std::unordered_map<uint32_t, int> table = [] {
    std::unordered_map<uint32_t, int> map;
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

namespace {
// Decodes one UTF-8 sequence at `i`; returns false if it is not valid UTF-8.
bool decodeUtf8(std::string_view s, std::size_t& i, uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra;
  uint32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xe0) == 0xc0) {
    extra = 1, cp = b0 & 0x1f, min = 0x80;
  } else if ((b0 & 0xf0) == 0xe0) {
    extra = 2, cp = b0 & 0x0f, min = 0x800;
  } else if ((b0 & 0xf8) == 0xf0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) return false;
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xc0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
  i += extra + 1;
  return true;
}
}  // namespace

std::string toPcCharset(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    uint32_t cp;
    if (!decodeUtf8(bytes, i, cp)) return std::string(bytes);  // not UTF-8: bytes are PC characters
    if (cp == 0xFEFF && out.empty()) continue;  // byte-order mark
    const int pc_char = pcCharForCodePoint(cp);
    out += static_cast<char>(pc_char < 0 ? '?' : pc_char);
  }
  return out;
}

std::string pc(std::string_view utf8) { return toPcCharset(utf8); }

}  // namespace playden
