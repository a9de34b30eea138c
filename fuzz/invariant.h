// What every fuzz target uses to say which of its invariants an input broke.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace playden::fuzz {

// Stops the run the way libFuzzer reports a crash (and keeps the input), after saying on stderr
// what went wrong: a trap alone would leave only a bare "deadly signal" to go on.
[[noreturn]] inline void broken(std::string_view invariant, const std::string& detail = {}) {
  std::fprintf(stderr, "\n== invariant broken: %.*s%s%s\n", static_cast<int>(invariant.size()), invariant.data(),
               detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(stderr);
  __builtin_trap();
}

inline void check(bool holds, std::string_view invariant) {
  if (!holds) broken(invariant);
}
// `detail` is called only when the invariant is broken, so a passing check builds no message.
template <typename Detail>
void check(bool holds, std::string_view invariant, Detail&& detail) {
  if (!holds) broken(invariant, detail());
}

// Input bytes shown in a message: printable ones as they are, the rest as \xNN.
inline std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\\' && c != '"') {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    }
  }
  return out + "\"";
}

}  // namespace playden::fuzz
