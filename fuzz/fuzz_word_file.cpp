// Word files come from users' disks, so any bytes at all may reach the reader. Whatever they are,
// it must hand out items the games can show, and run out with "read past end" only.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/invariant.h"
#include "services/errors.h"
#include "services/text_file.h"

using playden::RunError;
using playden::TextFile;
using playden::fuzz::broken;
using playden::fuzz::check;
using playden::fuzz::quoted;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TextFile file = TextFile::fromBytes(bytes);
  std::size_t items = 0;
  for (;;) {
    std::string item;
    try {
      item = file.nextItem();
    } catch (const RunError& e) {
      check(e.code() == playden::error_code::kReadPastEnd, "the only error of a word file is 62, read past end",
            [&] { return "error " + std::to_string(e.code()) + " after " + std::to_string(items) + " items"; });
      break;
    } catch (const std::exception& e) {
      broken("the word-file reader raises run-time errors only", e.what());
    }
    ++items;
    check(item.size() <= TextFile::kMaxItemLength, "an item is at most 255 characters",
          [&] { return "item " + std::to_string(items) + " has " + std::to_string(item.size()); });
    check(item.find_first_of("\r\n") == std::string::npos, "an item holds no line end",
          [&] { return "item " + std::to_string(items) + " is " + quoted(item); });
    check(item.find('\x1a') == std::string::npos, "nothing after the end-of-file mark is read",
          [&] { return "item " + std::to_string(items) + " is " + quoted(item); });
    // Every item uses up at least one character of the file (its separator, when it is empty),
    // and decoding never makes the text longer than its bytes.
    check(items <= size, "no more items than bytes in the file",
          [&] { return std::to_string(items) + " items from " + std::to_string(size) + " bytes"; });
  }
  // Once it has run out it stays out.
  try {
    file.nextItem();
    broken("a file that has run out stays out");
  } catch (const RunError& e) {
    check(e.code() == playden::error_code::kReadPastEnd, "reading again past the end is error 62 again");
  }
  return 0;
}
