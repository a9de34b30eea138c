/*
 * Copies console pixel rows into a vector, reading them as one block of kScreenWidth bytes a row
 * from the first row asked.
 */
#include "tests/support/screen.h"

namespace playden::test_support {

std::vector<uint8_t> screenRows(const HeadlessHost& host, int first_row, int rows) {
  const uint8_t* first = &host.console().pixels[first_row][0];
  return {first, first + static_cast<std::size_t>(rows) * kScreenWidth};
}

std::vector<uint8_t> screenPixels(const HeadlessHost& host) { return screenRows(host, 0, kScreenHeight); }

}  // namespace playden::test_support
