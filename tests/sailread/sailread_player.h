// Helpers that run SAILREAD on the headless host: its built-in pictures and border cells, the word
// on screen, and which border cells show a picture.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sailread/sailread.h"
#include "sailread/tables.h"
#include "services/host/headless_host.h"
#include "services/picture.h"
#include "tests/support/data_reader.h"
#include "tests/support/screen.h"
#include "tests/support/word_folder.h"

namespace playden::sailread_test {

using test_support::WordFolder;

struct Cell {
  int x, y;
};
constexpr int kCellWidth = 32, kCellHeight = 40;
constexpr int kWordRow = 12, kWordColumn = 18;

// The built-in tables as the program reads them: 31 rewards, the 26 border cells, 8 walker frames.
struct Tables {
  std::vector<std::vector<int16_t>> rewards;
  std::vector<Cell> cells;
  std::vector<std::vector<int16_t>> walker_a, walker_b;
};

inline Tables builtinTables() {
  test_support::DataReader data(sailreadData());
  Tables t;
  for (int i = 0; i < 31; ++i) t.rewards.push_back(data.nextPicture());
  t.cells.resize(26);
  for (auto& c : t.cells) c.x = data.nextInt();
  for (auto& c : t.cells) c.y = data.nextInt();
  for (int i = 0; i < 4; ++i) t.walker_a.push_back(data.nextPicture());
  for (int i = 0; i < 4; ++i) t.walker_b.push_back(data.nextPicture());
  return t;
}

// Twenty-six words, each tagged so that the files of different tests tell apart.
inline std::vector<std::string> levelWords(int level) {
  std::vector<std::string> words;
  for (int i = 1; i <= 26; ++i) {
    std::string word = "w";
    word += std::to_string(level);
    word += "x";
    word += std::to_string(i);
    words.push_back(word);
  }
  return words;
}

inline int runSailread(HeadlessHost& host) { return test_support::runProgram<Sailread>(host, sailreadData()); }

// The word in the word area, up to the border's cells on the right.
inline std::string wordShown(const HeadlessHost& host) {
  std::string word = host.textAt(kWordRow, kWordColumn, 288 / 8 - kWordColumn + 1);
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return word;
}

// Whether the cell shows anything but background.
inline bool cellFilled(const HeadlessHost& host, const Cell& cell) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (host.pixel(cell.x + x, cell.y + y) != 0) return true;
  return false;
}

// The reward picture (0-based) the cell shows exactly, or -1.
inline int rewardIn(const HeadlessHost& host, const Cell& cell, const Tables& tables) {
  for (std::size_t p = 0; p < tables.rewards.size(); ++p) {
    bool same = true;
    for (int y = 0; y < kCellHeight && same; ++y)
      for (int x = 0; x < kCellWidth && same; ++x)
        same = host.pixel(cell.x + x, cell.y + y) == pictureColour(tables.rewards[p], x, y);
    if (same) return static_cast<int>(p);
  }
  return -1;
}

// Whether anything is drawn in the inner area (x 32-287, y 40-159) apart from the word's row.
inline bool innerAreaClearButTheWord(const HeadlessHost& host) {
  for (int y = 40; y < 160; ++y) {
    if (y >= (kWordRow - 1) * 8 && y < kWordRow * 8) continue;
    for (int x = 32; x < 288; ++x)
      if (host.pixel(x, y) != 0) return false;
  }
  return true;
}

}  // namespace playden::sailread_test
