/*
 * Reads a table file line by line into a TableFile, one Entry per picture, text, int or real line,
 * in file order and with its line number. Reading stops at the first faulty line: `error` gets
 * "PATH:LINE: error: ..." and false is returned, with `table` holding only the entries before that
 * line. Picture paths are resolved against the table file's folder, and their stems are split into
 * a name and a frame by nameFromStem.
 */
#include "tools/table_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace playden::tables {

namespace {
// Splits a file stem into its name and trailing frame number: "clown3" is frame 3 of "clown",
// "title" the single picture "title" (frame 0).
void nameFromStem(const std::string& stem, std::string& name, int& frame) {
  // Walks back over trailing digits: for "clown3", digits ends at 5, giving "clown" and frame 3.
  // An all-digit stem such as "12" gives an empty name and frame 12.
  std::size_t digits = stem.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
  name = stem.substr(0, digits);
  frame = digits < stem.size() ? std::atoi(stem.c_str() + digits) : 0;
}

bool parseInt(const std::string& word, long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  // The whole word must be consumed: "12x" fails on *end, an empty word fails on end == start, and
  // errno catches values outside long.
  return errno == 0 && end != word.c_str() && *end == '\0';
}

// Reals are kept as the stream keeps them, in single precision.
bool parseReal(const std::string& word, float& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtof(word.c_str(), &end);
  // isfinite rejects "inf" and "nan", which strtof accepts.
  return errno == 0 && end != word.c_str() && *end == '\0' && std::isfinite(value);
}
}  // namespace

std::string TableFile::where(const Entry& entry) const { return path + ":" + std::to_string(entry.line); }

bool readTableFile(const std::string& path, TableFile& table, std::string& error) {
  table = TableFile{path, {}};
  // With no slash, npos + 1 wraps to 0, so dir is empty and paths stay relative to the working
  // folder.
  const std::string dir = path.substr(0, path.find_last_of('/') + 1);
  std::ifstream in(path);
  if (!in) {
    error = path + ": error: cannot read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto fail = [&](const std::string& what) {
      error = path + ":" + std::to_string(number) + ": error: " + what;
      return false;
    };
    std::istringstream words(line);
    std::string kind;
    // A '#' counts only as the first word; "int 1 #x" fails as not an integer.
    if (!(words >> kind) || kind[0] == '#') continue;
    Entry entry{Entry::Kind::Picture, number};
    if (kind == "picture") {
      if (!(words >> entry.path >> entry.width >> entry.height)) return fail("picture needs PATH WIDTH HEIGHT");
      if (entry.width < 1 || entry.height < 1) return fail("a picture is at least 1 x 1 pixels");
      entry.file = dir + entry.path;
      const auto slash = entry.path.find_last_of('/');
      const auto start = slash == std::string::npos ? 0 : slash + 1;
      const auto dot = entry.path.rfind('.');
      const auto stem =
          entry.path.substr(start, dot == std::string::npos || dot < start ? std::string::npos : dot - start);
      nameFromStem(stem, entry.name, entry.frame);
    } else if (kind == "text") {
      entry.kind = Entry::Kind::Text;
      const auto open = line.find('"');
      const auto close = line.rfind('"');
      // A single quote gives close == open and fails; "" gives an empty text.
      if (open == std::string::npos || close == open) return fail("text needs a quoted value");
      entry.text = line.substr(open + 1, close - open - 1);
    } else if (kind == "int") {
      entry.kind = Entry::Kind::Int;
      // An int or real line with no numbers is kept, with an empty list.
      for (std::string word; words >> word;) {
        long value = 0;
        if (!parseInt(word, value)) return fail("not an integer: " + word);
        if (value < -32768 || value > 32767) return fail("integer out of range: " + word);
        entry.ints.push_back(value);
      }
    } else if (kind == "real") {
      entry.kind = Entry::Kind::Real;
      for (std::string word; words >> word;) {
        float value = 0;
        if (!parseReal(word, value)) return fail("not a number: " + word);
        entry.reals.push_back(value);
      }
    } else {
      return fail("unknown item kind '" + kind + "'");
    }
    table.entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace playden::tables
