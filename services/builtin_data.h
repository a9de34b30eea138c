// A program's built-in tables: one ordered stream of integers, reals and texts, generated at
// build time from the program's pictures and table files and read once with `data item`.
#pragma once

#include <cstdint>
#include <span>

namespace playden {

struct DataItem {
  enum class Kind : uint8_t { Int, Real, Text };
  Kind kind;
  int16_t int_value;
  float real_value;
  const char* text;  // PC character set
};

using BuiltinData = std::span<const DataItem>;

}  // namespace playden
