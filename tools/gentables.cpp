// Build-time generator: turns a program's table file (tools/table_file.h) into the program's
// built-in data stream, a C++ source, and a header that declares the stream's function and names
// the program's pictures: per group of frames its size and word count, a struct holding every
// picture in stream order, and a lookup of a group's frame by number.
//
// A group's frames (clown1, clown2, ...) must stand together in the stream, numbered from 1 in
// order and all of one size, so the program can load them as one array of pictures.
// usage: gentables TABLES.txt FUNCTION OUT.cpp OUT.h NAMESPACE
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/art.h"
#include "services/charset.h"
#include "tools/table_file.h"

namespace {
using playden::tables::Entry;

struct Item {
  char kind;  // 'i', 'r', 't'
  long int_value = 0;
  float real_value = 0;
  std::string text;
};

// A named picture, or a group of frames, as the header declares it.
struct Group {
  std::string name;        // as in the file names
  std::string identifier;  // of its array and enum value
  std::string constant;    // the middle of its constants' names: kClownWidth
  bool single;
  int frames = 0;
  int width, height;
  int line;          // of its first frame
  std::size_t last;  // index of its last frame among the entries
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

// A float literal that reads back as exactly `value`.
std::string floatLiteral(float value) {
  char buf[64];
  std::string out(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out + "f";
}

bool isName(const std::string& name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

// Names a picture cannot take as they are in C++: the language's keywords and the names the
// header itself uses. Such a picture's array and enum value get a trailing underscore (float_).
const std::set<std::string>& takenNames() {
  static const std::set<std::string> names = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char",
      "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr", "constinit",
      "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
      "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if",
      "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
      "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return", "short",
      "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
      "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual",
      "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
      // The header's own names.
      "Group", "Pictures", "frame", "pick", "int16_t", "span"};
  return names;
}

std::string constantPart(const std::string& name) {
  std::string out;
  bool upper = true;
  for (char c : name) {
    if (c == '_') {
      upper = true;
    } else {
      out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  return out;
}

std::string sizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Gathers the pictures into groups, checking that each group can be loaded as one array.
std::vector<Group> groupPictures(const playden::tables::TableFile& table) {
  std::vector<Group> groups;
  std::map<std::string, std::size_t> by_name;
  std::map<std::string, std::string> identifiers;  // generated name -> picture name
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    const Entry& e = table.entries[i];
    if (e.kind != Entry::Kind::Picture) continue;
    const std::string where = table.where(e);
    if (!isName(e.name)) {
      fail(where, "picture file " + e.path + " gives no usable name: a name starts with a letter and " +
                      "has only letters, digits and _ before its frame number");
    }
    const auto found = by_name.find(e.name);
    if (found == by_name.end()) {
      if (e.frame > 1)
        fail(where, e.path + " is frame " + std::to_string(e.frame) + " of '" + e.name + "', but frame 1 comes first");
      Group g{e.name, e.name, constantPart(e.name), e.frame == 0, e.frame, e.width, e.height, e.line, i};
      if (takenNames().count(g.identifier)) g.identifier += '_';
      for (const std::string& generated : {g.identifier, g.constant}) {
        const auto [other, fresh] = identifiers.emplace(generated, e.name);
        if (!fresh) fail(where, "picture names '" + e.name + "' and '" + other->second + "' both become " + generated);
      }
      by_name.emplace(e.name, groups.size());
      groups.push_back(g);
      continue;
    }
    Group& g = groups[found->second];
    if (g.single || e.frame == 0) {
      fail(where, "the name '" + e.name + "' is already taken at line " + std::to_string(g.line));
    }
    const Entry& previous = table.entries[g.last];
    if (g.last + 1 != i) {
      fail(where, e.path + " does not follow " + previous.path + " (line " + std::to_string(previous.line) +
                      "): the frames of '" + e.name + "' must stand together");
    }
    if (e.frame != g.frames + 1) {
      fail(where, e.path + " is frame " + std::to_string(e.frame) + " of '" + e.name + "', but frame " +
                      std::to_string(g.frames + 1) + " comes next");
    }
    if (e.width != g.width || e.height != g.height) {
      fail(where, e.path + " is " + sizeText(e.width, e.height) + ", but the frames of '" + e.name + "' are " +
                      sizeText(g.width, g.height) + " (line " + std::to_string(g.line) + ")");
    }
    g.frames = e.frame;
    g.last = i;
  }
  return groups;
}

// The stream as two arrays: the integers, many to a line, and the other items with their places
// in the stream. A part with no items is an empty span, as C++ has no empty arrays.
void writeSource(std::ostream& out, const std::string& source_name, const std::string& function,
                 const std::vector<Item>& items) {
  std::vector<long> ints;
  std::vector<std::string> others;
  for (std::size_t position = 0; position < items.size(); ++position) {
    const Item& item = items[position];
    if (item.kind == 'i') {
      ints.push_back(item.int_value);
      continue;
    }
    // Built by appending: g++ 12 at -O3 falsely warns of an overlap for a literal put first.
    std::string other = "{";
    other += std::to_string(position);
    if (item.kind == 'r') {
      other += ", ";
      other += floatLiteral(item.real_value);
      other += ", nullptr}";
    } else {
      other += ", 0.0f, ";
      other += cString(item.text);
      other += "}";
    }
    others.push_back(std::move(other));
  }
  out << "// Generated at build time from " << source_name
      << ". Do not edit.\n#include \"services/builtin_data.h\"\n\nnamespace {\n";
  if (!ints.empty()) {
    out << "const int16_t kInts[] = {";
    for (std::size_t i = 0; i < ints.size(); ++i) out << (i % 12 ? " " : "\n    ") << ints[i] << ",";
    out << "\n};\n";
  }
  if (!others.empty()) {
    out << "const playden::DataItem kOthers[] = {\n";
    for (const std::string& other : others) out << "    " << other << ",\n";
    out << "};\n";
  }
  out << "}  // namespace\n\nplayden::BuiltinData " << function << "() {\n  return playden::BuiltinData{"
      << (ints.empty() ? "{}" : "kInts") << ", " << (others.empty() ? "{}" : "kOthers") << "};\n}\n";
}

void writeHeader(std::ostream& out, const std::string& source_name, const std::string& function,
                 const std::string& art_namespace, const std::vector<Group>& groups) {
  out << "// Generated at build time from " << source_name << ". Do not edit.\n"
      << "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n#include <span>\n\n"
      << "#include \"services/builtin_data.h\"\n#include \"services/picture.h\"\n\n"
      << "// The built-in data stream, read in order with the services' data calls.\n"
      << "playden::BuiltinData " << function << "();\n\n"
      << "namespace " << art_namespace << " {\n";
  if (groups.empty()) {
    out << "}  // namespace " << art_namespace << "\n";
    return;
  }
  out << "\n// Each picture's size in pixels, the words it takes and, for a group, its frame count.\n";
  for (const Group& g : groups) {
    const std::string k = "inline constexpr int k" + g.constant;
    if (&g != &groups.front()) out << "\n";
    out << k << "Width = " << g.width << ";\n"
        << k << "Height = " << g.height << ";\n"
        << k << "Words = playden::pictureWords(k" << g.constant << "Width, k" << g.constant << "Height);\n";
    if (!g.single) out << k << "Frames = " << g.frames << ";\n";
  }
  out << "\n// The pictures and groups of frames, in stream order.\nenum class Group {";
  for (std::size_t i = 0; i < groups.size(); ++i) out << (i ? ", " : " ") << groups[i].identifier;
  out << " };\n\n"
      << "// Room for every picture. Load the members in the order they stand, each with one\n"
      << "// dataPicture call.\nstruct Pictures {\n";
  for (const Group& g : groups) {
    out << "  int16_t " << g.identifier;
    if (!g.single) out << "[k" << g.constant << "Frames]";
    out << "[k" << g.constant << "Words] = {};\n";
  }
  out << "\n  // Frame `number` of a group, counted from 1 (a single picture is its own frame 1); empty,\n"
      << "  // which no picture call accepts, when there is no such frame.\n"
      << "  std::span<const int16_t> frame(Group group, int number) const {\n"
      << "    switch (group) {\n";
  for (const Group& g : groups) {
    out << "      case Group::" << g.identifier << ": return pick(" << g.identifier << ", number);\n";
  }
  out << "    }\n    return {};\n  }\n\n"
      << " private:\n"
      << "  template <std::size_t Frames, std::size_t Words>\n"
      << "  static std::span<const int16_t> pick(const int16_t (&frames)[Frames][Words], int number) {\n"
      << "    if (number < 1 || number > static_cast<int>(Frames)) return {};\n"
      << "    return frames[number - 1];\n  }\n"
      << "  static std::span<const int16_t> pick(std::span<const int16_t> picture, int number) {\n"
      << "    return number == 1 ? picture : std::span<const int16_t>();\n  }\n"
      << "};\n\n}  // namespace " << art_namespace << "\n";
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: gentables TABLES.txt FUNCTION OUT.cpp OUT.h NAMESPACE\n";
    return 2;
  }
  playden::tables::TableFile table;
  std::string error;
  if (!playden::tables::readTableFile(argv[1], table, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  const std::vector<Group> groups = groupPictures(table);

  std::vector<Item> items;
  for (const Entry& e : table.entries) {
    switch (e.kind) {
      case Entry::Kind::Picture: {
        const auto picture = playden::loadArtFile(e.file, e.width, e.height, error);
        if (!error.empty()) fail(table.where(e), error);
        for (int16_t word : picture) items.push_back({'i', word});
        break;
      }
      case Entry::Kind::Text: items.push_back({'t', 0, 0, playden::pc(e.text)}); break;
      case Entry::Kind::Int:
        for (long value : e.ints) items.push_back({'i', value});
        break;
      case Entry::Kind::Real:
        for (float value : e.reals) items.push_back({'r', 0, value});
        break;
    }
  }

  // The generated files name the table file without the folders of the machine that built them.
  const std::string path = table.path;
  const auto slash = path.find_last_of('/');
  const auto folder = slash == std::string::npos || slash == 0 ? std::string::npos : path.find_last_of('/', slash - 1);
  const std::string source_name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string header_source = folder == std::string::npos ? path : path.substr(folder + 1);
  std::ofstream source(argv[3]);
  writeSource(source, source_name, argv[2], items);
  std::ofstream header(argv[4]);
  writeHeader(header, header_source, argv[2], argv[5], groups);
  return source.good() && header.good() ? 0 : 1;
}
