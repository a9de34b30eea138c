// SAILREAD played a thousand games by a monkey: random word files of every shape users make,
// "+" most of the time, any other key otherwise, keys between the words, and the drill's
// invariants checked all the while.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "services/text_file.h"
#include "tests/sailread/sailread_player.h"
#include "tests/support/soak.h"

namespace playden::sailread_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 135;
constexpr int kGamesPerRun = 8;  // over 1000 whole games in all, the rare quits aside
constexpr int kWordCells = 288 / 8 - kWordColumn + 1;  // the word area up to the border's cells

// Whether the cell shows a picture; the word's row is left out, where a long word runs on over the
// cells at the right.
bool cellHasPicture(const HeadlessHost& host, const Cell& cell) {
  for (int y = 0; y < kCellHeight; ++y) {
    const int sy = cell.y + y;
    if (sy >= (kWordRow - 1) * 8 && sy < kWordRow * 8) continue;
    for (int x = 0; x < kCellWidth; ++x)
      if (host.pixel(cell.x + x, sy) != 0) return true;
  }
  return false;
}

struct SoakRun {
  HeadlessHost& host;
  Monkey& monkey;
  const Tables& tables;
  std::vector<std::string> words;  // the 26 words of the file, as the reader gives them

  int key_waits = 0;
  int games = 0;
  std::vector<std::string> known;  // this game's words answered with "+", as shown
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("game " + std::to_string(games + 1) + ": " + what);
  }

  // The word on screen: the longest word of the list whose start stands in the word area, with
  // blanks after it up to the 15 cells blanked before each word.
  std::optional<std::string> wordOnScreen() const {
    const std::string area = host.textAt(kWordRow, kWordColumn, kWordCells);
    std::string best;
    bool found = false;
    for (const std::string& w : words) {
      const std::string shown = w.substr(0, kWordCells);
      if (area.compare(0, shown.size(), shown) != 0) continue;
      bool blank_after = true;
      for (std::size_t i = shown.size(); i < 15 && i < area.size(); ++i) blank_after = blank_after && area[i] == ' ';
      if (blank_after && (!found || shown.size() > best.size())) {
        best = shown;
        found = true;
      }
    }
    if (!found) return std::nullopt;
    return best;
  }

  void atKeyWait(HeadlessHost& h) {
    if (++key_waits == 1) {  // the title: any key starts, the quit keys too
      h.type(monkey.chance(0.1) ? keys::kEsc : monkey.anyKey());
      return;
    }
    if (known.size() == 26) {  // the ending ran: a new game
      ++games;
      known.clear();
    }
    if (games == kGamesPerRun) return;  // enough: the run stops here
    checkScreen();
    const std::optional<std::string> word = wordOnScreen();
    if (!word) fault("the word on screen is none of the list: \"" + h.textAt(kWordRow, kWordColumn, kWordCells) + "\"");
    if (monkey.chance(0.0003)) {
      h.type(monkey.chance(0.5) ? keys::kEsc : keys::kAt);  // a rare quit
    } else if (monkey.chance(0.7)) {
      known.push_back(word.value_or("?"));
      if (known.size() == 26) endOfGame();
      h.type(keys::kPlus);
    } else {
      h.type(monkey.anyKey());
    }
  }

  void endOfGame() {
    std::vector<std::string> expected;
    for (const auto& w : words) expected.push_back(w.substr(0, kWordCells));
    std::vector<std::string> got = known;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    if (got != expected) fault("the words known are not the word list, each once");
  }

  void checkScreen() {
    int filled = 0;
    for (const Cell& cell : tables.cells) {
      if (!cellHasPicture(host, cell)) continue;
      ++filled;
      if (rewardIn(host, cell, tables) < 0 && cell.y != 80) fault("a cell shows something that is no reward picture");
    }
    if (filled != static_cast<int>(known.size())) {
      fault(std::to_string(filled) + " cells show a picture after " + std::to_string(known.size()) + " words known");
    }
    if (!innerAreaClearButTheWord(host)) fault("something lies over the word area");
    if (host.console().clipped_pixels != 0) fault("something was drawn outside the screen");
  }
};

TEST(SailreadSoak, AThousandGamesWithRandomKeysAndWordFilesKeepTheDrillsRules) {
  const Tables tables = builtinTables();
  WordFolder folder;
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20261214, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    const int level = 1 + monkey.below(4);
    const std::string bytes = test_support::randomWordFile(monkey, 26);
    folder.write("SAIL" + std::to_string(level) + ".WRD", bytes);
    HeadlessHost host(std::to_string(level), seed);
    host.setDirectory(folder.path());
    SoakRun state{host, monkey, tables, {}};
    TextFile reader = TextFile::fromBytes(bytes);
    for (int i = 0; i < 26; ++i) state.words.push_back(reader.nextItem());

    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    host.on_poll = [&](HeadlessHost& h) {
      // Keys hit during a reward, a buzz or the ending: dropped before the next word.
      if (state.key_waits > 0 && monkey.chance(0.002)) h.type(monkey.anyKey());
    };
    const int status = runSailread(host);
    tally.addRun("run " + std::to_string(run) + " (seed " + std::to_string(seed) + ", level " + std::to_string(level) + ")",
                 status, host.unhandledError(), state.games, kGamesPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::sailread_test
