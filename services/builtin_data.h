// A program's built-in tables: one ordered stream of integers, reals and texts, generated at
// build time from the program's pictures and table files and read once with `data item`.
//
// Nearly every item is an integer (the pictures are nothing else), so the stream is kept in two
// parts: the integers alone, in stream order, and the few other items, each with its place in
// the whole stream. An item that no other item claims is the next integer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace playden {

// A real or a text of the stream: a text when it has one.
struct DataItem {
  uint32_t position;  // in the whole stream, counted from 0
  float real_value;
  const char* text;  // PC character set; nullptr for a real
};

struct BuiltinData {
  std::span<const int16_t> ints;     // every integer, in stream order
  std::span<const DataItem> others;  // every other item, by rising position

  std::size_t size() const { return ints.size() + others.size(); }
  bool empty() const { return size() == 0; }
};

}  // namespace playden
