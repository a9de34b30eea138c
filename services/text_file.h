// Word files read item by item. Their bytes come from the host (Services::openTextFile), which
// alone knows where files are: this layer opens nothing by itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace playden {

// How a word file is written (HostInterface::writeWordFile), and what became of the old one.
enum class WordFileWrite : uint8_t { Replace, CreateOnly };
enum class WordFileWritten : uint8_t {
  Created,         // nothing stood under the name
  BackupKept,      // the old contents are in NAME.BAK
  BackupReadOnly,  // NAME.BAK is read-only and was left as it was: the old contents are not kept
};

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

// A word file's items together with the bytes each was read from, for an editor: the file is
// written back with the items it changed and every other byte as it was (other items, their
// quotes and separators, line ends, a byte-order mark, whatever follows a Ctrl-Z), in the file's
// own encoding.
class TextFileLayout {
 public:
  struct Item {
    std::string text;  // as TextFile::nextItem() gives it, in PC characters
    bool exact;        // false where the file holds letters the PC set lacks (shown as '?')
  };

  // The items as TextFile reads them from the same bytes.
  static TextFileLayout fromBytes(std::string_view bytes);
  const std::vector<Item>& items() const { return items_; }
  // Whether the file is read as UTF-8; otherwise its bytes are PC characters.
  bool utf8() const { return utf8_; }

  // The file's bytes holding `items` in place of those read: an item equal to the one read at
  // its place keeps its bytes; another is written as TextFile::encode() would write it, in the
  // file's encoding. Items past those read are added a line each before any Ctrl-Z; fewer items
  // leave out the rest. "" when the result would not read back as `items` (an item that cannot
  // be encoded, or letters that cannot be written in the file's encoding).
  std::string withItems(const std::vector<std::string>& items) const;

 private:
  struct Span {
    std::size_t begin, end;  // the item's bytes: from its first character to its separator
  };
  std::string bytes_;
  std::vector<Item> items_;
  std::vector<Span> spans_;
  std::size_t content_end_ = 0;  // where a Ctrl-Z stands, or the end
  bool utf8_ = true;
  std::string line_end_ = "\n";  // the file's own, for items added
};

}  // namespace playden
