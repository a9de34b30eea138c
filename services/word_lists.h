// The word lists a parent makes for the word games: one row a family of lists, read by the game
// that plays them, by the editor that writes them, by the hosts that keep them and by their tests.
// A new family of lists is a new row here and nothing else that these facts decide.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace playden {

struct WordListFamily {
  std::string_view stem;    // "TILE": the lists are TILE1.WRD to TILE4.WRD
  int lists;                // one a level, numbered from 1
  int words;                // how many the game reads from a list
  int longest;              // the most characters the game shows whole
  bool distinct;            // the words must differ (each is the answer to a box)
  std::string_view game;    // "TILEHUNT", the program that reads them
  std::string_view editor;  // "TILEEDIT", the program that writes them
};

// clang-format off
inline constexpr WordListFamily kTileLists = {"TILE", 4, 20, 11, true,  "TILEHUNT", "TILEEDIT"};
inline constexpr WordListFamily kSailLists = {"SAIL", 4, 26, 32, false, "SAILREAD", "SAILEDIT"};
// clang-format on

inline constexpr std::array<WordListFamily, 2> kWordListFamilies = {kTileLists, kSailLists};

// The list of a family's level: TILE2.WRD.
inline std::string wordListFile(const WordListFamily& family, int level) {
  std::string name(family.stem);
  name += std::to_string(level);
  name += ".WRD";
  return name;
}

// A word file's name with another extension: the name up to its last dot, then `extension`.
inline std::string withExtension(std::string_view word_file, std::string_view extension) {
  const std::size_t dot = word_file.rfind('.');
  std::string name(dot == std::string_view::npos ? word_file : word_file.substr(0, dot));
  name += extension;
  return name;
}

// The backup a save keeps of a word file's old contents: TILE1.BAK for TILE1.WRD. The hosts keep
// it under this name, the editor names it to the user and the page lists it.
inline std::string backupName(std::string_view word_file) { return withExtension(word_file, ".BAK"); }

// Where the editor saves a list beside one another program changed meanwhile: TILE1.NEW.
inline std::string besideName(std::string_view word_file) { return withExtension(word_file, ".NEW"); }

}  // namespace playden
