// A program's table file: the ordered list of its built-in pictures, texts and numbers, read
// once here for every build tool that needs it.
//
// Table file lines (blank lines and lines starting with '#' are skipped):
//   picture PATH WIDTH HEIGHT   text art, one character a pixel: . c m w for colours 0 1 2 3
//   text "..."                  one text (UTF-8), everything between the first and last quote
//   int N [N ...]               16-bit integers
//   real R [R ...]              reals
//
// A picture is named after its file: art/clown3.txt is frame 3 of the group "clown", and
// art/title.txt, whose name ends in no number, is the single picture "title".
#pragma once

#include <string>
#include <vector>

namespace playden::tables {

struct Entry {
  enum class Kind { Picture, Text, Int, Real };
  Kind kind;
  int line;  // in the table file, from 1

  // A picture.
  std::string path;  // as written, relative to the table file's folder
  std::string file;  // the path to open
  int width = 0, height = 0;
  std::string name;  // the file's stem without its frame number
  int frame = 0;     // 0 for a single picture

  // A text, as written (UTF-8).
  std::string text;

  // The numbers of an int or real line, in order.
  std::vector<long> ints;
  std::vector<float> reals;
};

struct TableFile {
  std::string path;
  std::vector<Entry> entries;

  // "PATH:LINE", the place of an entry for messages.
  std::string where(const Entry& entry) const;
};

// Reads the table file at `path`. On a fault, returns false and sets `error` to a message that
// starts with the file and line: "tables.txt:12: error: ...".
bool readTableFile(const std::string& path, TableFile& table, std::string& error);

}  // namespace playden::tables
