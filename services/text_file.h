// Word files read item by item. Their bytes come from the host (Services::openTextFile), which
// alone knows where files are: this layer opens nothing by itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace playden {

// Word files as users have them: decoded once into the PC character set at open.
class TextFile {
 public:
  // Builds one from a word file's bytes as stored; only the first kMaxFileBytes are read.
  static TextFile fromBytes(std::string_view bytes);
  // The bytes of a word file holding `items` (PC characters), one a line, as UTF-8: read back,
  // it gives the same items. An item is quoted where it must be: a comma, a blank or tab at
  // either end, a quote at its start, or nothing at all. An item that cannot be written so (a
  // quote inside one that must be quoted, a line end, Ctrl-Z) is not among what fromBytes gives.
  static std::string encode(const std::vector<std::string>& items);
  // Whether `item` can be written by encode() and read back the same.
  static bool canEncode(std::string_view item);

  // The next item: leading blanks and line ends skipped; ends at a comma or line end; double
  // quotes may enclose commas and are dropped. Past the last item: error 62.
  std::string nextItem();
  // Whether another item follows (nextItem() would not be error 62).
  bool hasMoreItems() const;
  // Whether the bytes went past kMaxFileBytes, so that what was read is not the whole file.
  bool cutAtSizeLimit() const { return cut_at_size_limit_; }
  void close() {
    text_.clear();
    pos_ = 0;
  }

  // Longest item kept; the rest of an overlong item is skipped.
  static constexpr std::size_t kMaxItemLength = 255;
  // Largest file a host reads; anything beyond is as if absent.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

 private:
  std::string text_;  // PC character set
  std::size_t pos_ = 0;
  bool cut_at_size_limit_ = false;
};

}  // namespace playden
