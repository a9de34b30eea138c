// Build-time generator: turns a program's table file (an ordered list of pictures drawn as text
// art and of texts and numbers) into the program's built-in data stream, a C++ source.
//
// Table file lines (blank lines and lines starting with '#' are skipped):
//   picture PATH WIDTH HEIGHT   text art, one character a pixel: . c m w for colours 0 1 2 3
//   text "..."                  one text (UTF-8 in the file, PC character set in the stream)
//   int N [N ...]               16-bit integers
//   real R [R ...]              reals
// usage: gentables TABLES.txt NAME OUT.cpp
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "services/art.h"
#include "services/charset.h"

namespace {
struct Item {
  char kind;  // 'i', 'r', 't'
  long int_value = 0;
  std::string text;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": error: " << what << "\n";
  std::exit(1);
}

std::string cString(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gentables TABLES.txt NAME OUT.cpp\n";
    return 2;
  }
  const std::string table_path = argv[1];
  const std::string dir = table_path.substr(0, table_path.find_last_of('/') + 1);
  std::ifstream in(table_path);
  if (!in) fail(table_path, "cannot read");
  std::vector<Item> items;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = table_path + ":" + std::to_string(number);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "picture") {
      std::string path;
      int width = 0, height = 0;
      if (!(words >> path >> width >> height)) fail(where, "picture needs PATH WIDTH HEIGHT");
      std::string error;
      const auto picture = playden::loadArtFile(dir + path, width, height, error);
      if (!error.empty()) fail(where, error);
      for (int16_t word : picture) items.push_back({'i', word, {}});
    } else if (kind == "text") {
      const auto open = line.find('"');
      const auto close = line.rfind('"');
      if (open == std::string::npos || close == open) fail(where, "text needs a quoted value");
      items.push_back({'t', 0, playden::pc(line.substr(open + 1, close - open - 1))});
    } else if (kind == "int" || kind == "real") {
      std::string value;
      while (words >> value) {
        Item item{kind[0], 0, value};
        if (kind == "int") {
          item.int_value = std::stol(value);
          if (item.int_value < -32768 || item.int_value > 32767) fail(where, "integer out of range: " + value);
        }
        items.push_back(item);
      }
    } else {
      fail(where, "unknown item kind '" + kind + "'");
    }
  }

  const std::string name = argv[2];
  std::ofstream out(argv[3]);
  out << "// Generated at build time from " << table_path.substr(table_path.find_last_of('/') + 1)
      << ". Do not edit.\n#include \"services/builtin_data.h\"\n\nnamespace {\n"
         "using K = playden::DataItem::Kind;\nconst playden::DataItem kItems[] = {\n";
  for (const Item& item : items) {
    if (item.kind == 'i') {
      out << "    {K::Int, " << item.int_value << ", 0.0f, nullptr},\n";
    } else if (item.kind == 'r') {
      out << "    {K::Real, 0, " << item.text << "f, nullptr},\n";
    } else {
      out << "    {K::Text, 0, 0.0f, " << cString(item.text) << "},\n";
    }
  }
  out << "};\n}  // namespace\n\nplayden::BuiltinData " << name << "() { return playden::BuiltinData(kItems); }\n";
  return out.good() ? 0 : 1;
}
