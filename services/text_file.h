// Text files opened by bare name for reading, item by item.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace playden {

// Word files as users have them: decoded once into the PC character set at open.
class TextFile {
 public:
  // Reads the file at `path`; a missing or unreadable file, and anything that is not a regular
  // file (a folder, a pipe, a device), is error 53.
  static TextFile open(const std::string& path);
  // Builds one from contents already in memory (bytes as stored in the file).
  static TextFile fromBytes(std::string_view bytes);

  // The next item: leading blanks and line ends skipped; ends at a comma or line end; double
  // quotes may enclose commas and are dropped. Past the last item: error 62.
  std::string nextItem();
  void close() { text_.clear(); pos_ = 0; }

  // Longest item kept; the rest of an overlong item is skipped.
  static constexpr std::size_t kMaxItemLength = 255;
  // Largest file read; anything beyond is as if absent.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

 private:
  std::string text_;  // PC character set
  std::size_t pos_ = 0;
};

// Finds `bare_name` in `directory`: the exact name, else the one entry whose name matches it
// without regard to case. Returns the path, or "" if there is none.
std::string findFileIgnoringCase(const std::string& directory, std::string_view bare_name);

}  // namespace playden
