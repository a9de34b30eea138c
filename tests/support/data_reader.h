// A program's built-in data read back in stream order, as the program reads it, so that tests can
// hold the program's screens against its own pictures and tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/builtin_data.h"
#include "services/picture.h"

namespace playden::test_support {

class DataReader {
 public:
  explicit DataReader(BuiltinData data) : data_(data) {}

  bool atEnd() const { return at_ + 1 >= data_.size(); }
  int16_t nextInt() {
    ++at_;
    return data_.ints[ints_at_++];
  }
  float nextReal() { return nextOther().real_value; }
  std::string nextText() { return nextOther().text; }
  // A picture array: its two size words, then its rows.
  std::vector<int16_t> nextPicture() {
    const int words = pictureWords(data_.ints[ints_at_] / 2, data_.ints[ints_at_ + 1]);
    std::vector<int16_t> picture;
    for (int w = 0; w < words; ++w) picture.push_back(nextInt());
    return picture;
  }

 private:
  const DataItem& nextOther() {
    ++at_;
    return data_.others[others_at_++];
  }

  BuiltinData data_;
  std::size_t at_ = 0;         // items read
  std::size_t ints_at_ = 0;    // of them integers
  std::size_t others_at_ = 0;  // of them reals and texts
};

}  // namespace playden::test_support
