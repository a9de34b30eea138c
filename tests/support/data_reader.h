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
  int16_t nextInt() { return data_[at_++].int_value; }
  float nextReal() { return data_[at_++].real_value; }
  std::string nextText() { return data_[at_++].text; }
  // A picture array: its two size words, then its rows.
  std::vector<int16_t> nextPicture() {
    const int words = pictureWords(data_[at_].int_value / 2, data_[at_ + 1].int_value);
    std::vector<int16_t> picture;
    for (int w = 0; w < words; ++w) picture.push_back(nextInt());
    return picture;
  }

 private:
  BuiltinData data_;
  std::size_t at_ = 0;
};

}  // namespace playden::test_support
