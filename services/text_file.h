// Word files read item by item. Their bytes come from the host (Services::openTextFile), which
// alone knows where files are: this layer opens nothing by itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace playden {

// Word files as users have them: decoded once into the PC character set at open.
class TextFile {
 public:
  // Builds one from a word file's bytes as stored.
  static TextFile fromBytes(std::string_view bytes);

  // The next item: leading blanks and line ends skipped; ends at a comma or line end; double
  // quotes may enclose commas and are dropped. Past the last item: error 62.
  std::string nextItem();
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
};

}  // namespace playden
