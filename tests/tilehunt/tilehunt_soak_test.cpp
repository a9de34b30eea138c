// TILEHUNT played a thousand games by a monkey: random word files of every shape users make,
// random keys at the choices and in between, and the game's invariants checked all the while.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/charset.h"
#include "services/clock.h"
#include "services/text_file.h"
#include "services/word_lists.h"
#include "tests/support/soak.h"
#include "tests/tilehunt/tilehunt_player.h"

namespace playden::tilehunt_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 140;
constexpr int kGamesPerRun = 8;  // over 1000 whole games in all, the rare quits aside
constexpr int kTargetCells = 40 - kTargetCell.column + 1;
const std::string kMark = "\xB2\xB2";

// The word as the target line shows it: up to the screen's edge.
std::string asShownOnTheTargetLine(const std::string& word) { return word.substr(0, kTargetCells); }

// The target on screen: the word is followed by six blanks, unless it reaches the edge first.
std::string targetShown(const HeadlessHost& host) {
  std::string line = host.textAt(kTargetCell.row, kTargetCell.column, kTargetCells);
  if (const auto end = line.find("      "); end != std::string::npos) return line.substr(0, end);
  return trimmed(line);
}

std::vector<std::string> sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  return words;
}

// One run: a new word file and level, the monkey plays kGamesPerRun games (or quits first).
struct SoakRun {
  HeadlessHost& host;
  Monkey& monkey;
  std::vector<std::string> words;  // the 20 words of the game, as the reader gives them
  bool long_words = false;         // a word that runs past its box into the mark column
  Player player{host};
  const std::vector<std::vector<int16_t>>& pictures;

  int key_waits = 0;
  int games = 0;
  std::size_t events_seen = 0;
  std::vector<std::string> found;  // in this game, as the target line showed them
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("game " + std::to_string(games + 1) + ": " + what);
  }

  // A right choice sounds the match fanfare, which begins with a tone of 510 Hz for one tick (and
  // ends with one of 510 Hz for two); the word found is still on the target line meanwhile. Keys
  // typed between the choices can make a choice too, so this is watched at every polling point.
  void watchForMatches() {
    const auto& events = host.speakerEvents();
    for (; events_seen < events.size(); ++events_seen) {
      const SpeakerEvent& e = events[events_seen];
      if (e.freq_hz != 510 || e.end_ns - e.start_ns >= ticksToNs(1.5)) continue;
      found.push_back(targetShown(host));
      if (static_cast<int>(found.size()) == kTileLists.words) endOfGame();
    }
  }

  void atKeyWait(HeadlessHost& h) {
    player.watch();
    if (++key_waits == 1) {  // the title's prompt: any key starts
      h.type(monkey.anyKey());
      return;
    }
    watchForMatches();
    if (games == kGamesPerRun) return;  // enough: the run stops here
    checkBoard();
    h.type(chooseKey());
  }

  void endOfGame() {
    std::vector<std::string> expected;
    for (const auto& w : words) expected.push_back(asShownOnTheTargetLine(w));
    if (sorted(found) != sorted(expected)) {
      std::string diff;
      const auto f = sorted(found), e = sorted(expected);
      for (std::size_t i = 0; i < std::max(f.size(), e.size()); ++i) {
        const std::string a = i < f.size() ? f[i] : "-", b = i < e.size() ? e[i] : "-";
        if (a != b) diff += " [" + a + " | " + b + "]";
      }
      fault("the words found are not the word list, each once (found | listed):" + diff);
    }
    found.clear();
    ++games;
  }

  void checkBoard() {
    if (const std::string board = boardFault(host, player, pictures); !board.empty()) fault(board);
    const int sets_done = static_cast<int>(found.size()) / 4;
    for (int set = 0; set < 5; ++set) {
      if (set == 1 && long_words) continue;  // row 4's mark lies in box 1's word row
      const bool marked = host.textAt(2 + 2 * set, 20, 2) == kMark;
      if (marked != (set < sets_done)) fault("the mark of set " + std::to_string(set + 1) + " is wrong");
    }
    if (host.console().clipped_pixels != 0) fault("something was drawn outside the screen");
  }

  uint16_t chooseKey() {
    if (monkey.chance(0.0002)) return monkey.chance(0.5) ? keys::kEsc : keys::kPlus;  // a rare quit
    if (monkey.chance(0.6)) {
      // Knows the rules: a closed box's digit, the right one when it read the preview.
      if (const int right = player.rightDigit(); right != 0 && monkey.chance(0.7)) {
        return static_cast<uint16_t>('0' + right);
      }
      std::vector<int> closed;
      for (int n = 1; n <= 4; ++n) {
        if (player.closed(n)) closed.push_back(n);
      }
      if (!closed.empty()) return static_cast<uint16_t>('0' + monkey.pick(closed));
    }
    return monkey.anyKey();
  }
};

TEST(TilehuntSoak, AThousandGamesWithRandomKeysAndWordFilesKeepTheGamesRules) {
  const auto pictures = builtinPictures();
  WordFolder folder;
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20261213, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    const int level = 1 + monkey.below(4);
    const std::string bytes = test_support::randomWordFile(monkey, kTileLists.words);
    const std::string name = wordListFile(kTileLists, level);
    folder.write(name, bytes);
    HeadlessHost host(std::to_string(level), seed);
    host.setDirectory(folder.path());
    SoakRun state{host, monkey, {}, false, Player(host), pictures};
    TextFile reader = TextFile::fromBytes(bytes);
    for (int i = 0; i < kTileLists.words; ++i) state.words.push_back(reader.nextItem());
    state.long_words =
        std::any_of(state.words.begin(), state.words.end(), [](const std::string& w) { return w.size() > 12; });

    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    host.on_poll = [&](HeadlessHost& h) {
      state.player.watch();
      state.watchForMatches();
      // Keys hit during the animations and sounds: dropped before every choice.
      if (state.key_waits > 0 && monkey.chance(0.002)) h.type(monkey.chance(0.05) ? keys::kPlus : monkey.anyKey());
    };
    const int status = runTilehunt(host);
    tally.addRun(
        "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ", level " + std::to_string(level) + ")",
        status, host.unhandledError(), state.games, kGamesPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::tilehunt_test
