// SAILREAD played a thousand games by a monkey: random word files of every shape users make,
// "+" most of the time, any other key otherwise, keys between the words, and the drill's
// invariants checked all the while.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "services/text_file.h"
#include "services/word_lists.h"
#include "tests/sailread/sailread_player.h"
#include "tests/support/soak.h"

namespace playden::sailread_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 135;
constexpr int kGamesPerRun = 8;  // over 1000 whole games in all, the rare quits aside
// The word row between the border's pictures: columns 5 to 36.
constexpr int kInsideFirst = 5, kInsideCells = 32;

// Row 12 between the pictures as it must read with `word` shown: the word (its first 32
// characters) from column 18, or moved left to end in column 36, and blanks everywhere else.
std::string rowShowing(const std::string& word) {
  const std::string shown = word.substr(0, kInsideCells);
  const int column = std::max(kInsideFirst, std::min(kWordColumn, 37 - static_cast<int>(shown.size())));
  std::string row(kInsideCells, ' ');
  row.replace(static_cast<std::size_t>(column - kInsideFirst), shown.size(), shown);
  return row;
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

  // The word on screen: the word of the list that row 12 shows, in its place, with nothing else
  // on the row between the pictures (no letter of an earlier word).
  std::optional<std::string> wordOnScreen() const {
    const std::string row = host.textAt(kWordRow, kInsideFirst, kInsideCells);
    for (const std::string& w : words) {
      if (row == rowShowing(w)) return w.substr(0, kInsideCells);
    }
    return std::nullopt;
  }

  void atKeyWait(HeadlessHost& h) {
    if (++key_waits == 1) {  // the title: any key starts, the quit keys too
      h.type(monkey.chance(0.1) ? keys::kEsc : monkey.anyKey());
      return;
    }
    if (static_cast<int>(known.size()) == kSailLists.words) {  // the ending ran: a new game
      ++games;
      known.clear();
    }
    if (games == kGamesPerRun) return;  // enough: the run stops here
    checkScreen();
    const std::optional<std::string> word = wordOnScreen();
    if (!word) fault("row 12 shows none of the list alone: \"" + h.textAt(kWordRow, kInsideFirst, kInsideCells) + "\"");
    if (monkey.chance(0.0003)) {
      h.type(monkey.chance(0.5) ? keys::kEsc : keys::kAt);  // a rare quit
    } else if (monkey.chance(0.7)) {
      known.push_back(word.value_or("?"));
      if (static_cast<int>(known.size()) == kSailLists.words) endOfGame();
      h.type(keys::kPlus);
    } else {
      h.type(monkey.anyKey());
    }
  }

  void endOfGame() {
    std::vector<std::string> expected;
    for (const auto& w : words) expected.push_back(w.substr(0, kInsideCells));
    std::vector<std::string> got = known;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    if (got != expected) fault("the words known are not the word list, each once");
  }

  void checkScreen() {
    int filled = 0;
    for (const Cell& cell : tables.cells) {
      if (!cellFilled(host, cell)) continue;
      ++filled;
      // Exactly a reward picture: no word ever covers a cell, nor a picture a word.
      if (rewardIn(host, cell, tables) < 0) fault("a cell shows something that is no reward picture");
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
    const std::string bytes = test_support::randomWordFile(monkey, kSailLists.words);
    folder.write(wordListFile(kSailLists, level), bytes);
    HeadlessHost host(std::to_string(level), seed);
    host.setDirectory(folder.path());
    SoakRun state{host, monkey, tables, {}};
    TextFile reader = TextFile::fromBytes(bytes);
    for (int i = 0; i < kSailLists.words; ++i) state.words.push_back(reader.nextItem());

    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    host.on_poll = [&](HeadlessHost& h) {
      // Keys hit during a reward, a buzz or the ending: dropped before the next word.
      if (state.key_waits > 0 && monkey.chance(0.002)) h.type(monkey.anyKey());
    };
    const int status = runSailread(host);
    tally.addRun(
        "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ", level " + std::to_string(level) + ")",
        status, host.unhandledError(), state.games, kGamesPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::sailread_test
