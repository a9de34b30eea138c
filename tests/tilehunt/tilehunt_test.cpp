// TILEHUNT on the headless host: start-up, errors, whole games played by reading the board, the
// keys at a choice, and the parades.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "services/clock.h"
#include "tests/support/recorders.h"
#include "tests/support/screen.h"
#include "tests/tilehunt/tilehunt_player.h"

namespace playden::tilehunt_test {
namespace {

using test_support::screenPixels;

const std::string kMark = "\xB2\xB2";
constexpr int kBackground[5] = {-1, 1, 4, 0, 6};  // by level: blue, red, black, brown

std::vector<std::string> sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  return words;
}

// The screen of a closed board and nothing else.
std::vector<uint8_t> closedBoard() {
  static const int kCorner[4][2] = {{16, 5}, {176, 5}, {16, 70}, {176, 70}};
  const auto pictures = builtinPictures();
  std::vector<uint8_t> screen(kScreenWidth * kScreenHeight, 0);
  for (int n = 0; n < 4; ++n) paint(screen, kScreenWidth, 0, kCorner[n][0], kCorner[n][1], pictures[n]);
  return screen;
}

// --- Start-up -------------------------------------------------------------------------------

TEST(TilehuntStartUp, TitleScreenShowsTheLevelRoundedFromTheCommandTail) {
  const struct {
    const char* tail;
    int level;
  } cases[] = {{"2.6", 3}, {"4.4", 4}, {"  1", 1}, {"2", 2}, {"1.5", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    WordFolder folder;
    folder.writeWords("TILE" + std::to_string(c.level) + ".WRD", levelWords(c.level));
    HeadlessHost host(c.tail);
    host.setDirectory(folder.path());
    runTilehunt(host);

    ASSERT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
    const std::string title[] = {"               Boxes --  " + std::to_string(c.level),
                                 "",
                                 "           I've got 20 words",
                                 "",
                                 "    I'm hiding them behind some boxes",
                                 "",
                                 "     Can you find the matching words?",
                                 "",
                                 "If you find all 20, it's Mardi Gras Time",
                                 "",
                                 "   Remember, press '+' or Esc to quit",
                                 "",
                                 "       Now, press a key to begin . . .",
                                 ""};
    for (int row = 1; row <= 14; ++row) EXPECT_EQ(host.rowText(row), title[row - 1]) << "row " << row;
    EXPECT_EQ(host.console().gfx_background, kBackground[c.level]);
    EXPECT_EQ(host.console().gfx_palette, 1);
  }
}

TEST(TilehuntStartUp, KeyTypedBeforeThePromptStartsTheGameWithoutAWait) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
  HeadlessHost host("1");
  host.setDirectory(folder.path());
  host.type('k');  // typed while the title is still being built
  runTilehunt(host);

  // The first wait for a key is the first choice of the game.
  EXPECT_TRUE(host.stoppedWaitingForKey());
  EXPECT_EQ(host.keyWaits(), 1);
  EXPECT_FALSE(host.screenHas("Boxes"));
  EXPECT_NE(host.rowText(20), "");
}

TEST(TilehuntStartUp, LevelChoosesWordFileAndBackground) {
  WordFolder folder;
  for (int level = 1; level <= 4; ++level)
    folder.writeWords("TILE" + std::to_string(level) + ".WRD", levelWords(level));
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    HeadlessHost host(std::to_string(level));
    host.setDirectory(folder.path());
    host.keyWhenWaiting(' ');
    Player player(host);
    host.on_poll = [&](HeadlessHost&) { player.watch(); };
    runTilehunt(host);

    ASSERT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
    EXPECT_EQ(host.console().gfx_background, kBackground[level]);
    EXPECT_EQ(host.console().gfx_palette, 1);
    ASSERT_EQ(player.previewed().size(), 4u);
    const auto words = levelWords(level);
    for (const auto& word : player.previewed()) {
      EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    }
  }
}

TEST(TilehuntStartUp, ErrorsStopTheProgramWithTheirMessage) {
  const struct {
    const char* tail;
    int file_level;
    int words_in_file;  // -1: no file
    std::string row1;
    int status;
    int background;
  } cases[] = {
      // A level outside 1 to 4 is reported by the services layer: no handler is installed yet.
      {"", 1, 20, errorMessage(39), 1, 0},
      {"0", 1, 20, errorMessage(39), 1, 0},
      {"5", 4, 20, errorMessage(39), 1, 0},
      {"4.6", 4, 20, errorMessage(39), 1, 0},
      {"-1", 1, 20, errorMessage(39), 1, 0},
      {"two", 2, 20, errorMessage(39), 1, 0},
      // The game's own handler, in the level's colours.
      // It ends with a failure status, so the message stays readable on the screen.
      {"2", 2, -1, "Word File missing . . . run TILEEDIT", 1, 4},
      {"3", 3, 19, "Error type  62", 1, 0},
      {"4", 4, 0, "Error type  62", 1, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    WordFolder folder;
    if (c.words_in_file >= 0) {
      auto words = levelWords(c.file_level);
      words.resize(static_cast<std::size_t>(c.words_in_file));
      folder.writeWords("TILE" + std::to_string(c.file_level) + ".WRD", words);
    }
    HeadlessHost host(c.tail);
    host.setDirectory(folder.path());
    host.keysWhenWaiting("    ");
    EXPECT_EQ(runTilehunt(host), c.status);

    EXPECT_FALSE(host.stoppedWaitingForKey());
    EXPECT_EQ(host.keyWaits(), 0);
    EXPECT_EQ(host.rowText(1), c.row1);
    EXPECT_EQ(host.rowText(2), "");
    EXPECT_EQ(host.console().gfx_background, c.background);
    EXPECT_EQ(host.console().mode, VideoMode::Graphics);
  }
}

// --- Whole games ----------------------------------------------------------------------------

TEST(TilehuntGame, TwoWholeGamesDealEveryWordOnceAndMarkEachSet) {
  WordFolder folder;
  // 25 items, some quoted or several to a line: only the first 20 items are the word list.
  folder.write("TILE1.WRD",
               "a\r\nand\r\naway, big\r\n\"blue\"\r\n  can\r\ncome\r\ndown\r\nfind\r\nfor\r\nfunny\r\ngo\r\nhelp\r\n"
               "here\r\njump\r\nlittle\r\nlook\r\nmake\r\nplay\r\nyellow\r\nred\r\nrun\r\nsaid\r\nsee\r\nthe\r\n");
  const std::vector<std::string> word_list = {"a",    "and",    "away", "big",   "blue", "can",   "come",
                                              "down", "find",   "for",  "funny", "go",   "help",  "here",
                                              "jump", "little", "look", "make",  "play", "yellow"};
  HeadlessHost host("1", 12345);
  host.setDirectory(folder.path());
  Player player(host);
  int checked = 0;
  const int choices = playGames(host, player, 2, [&](int made) {
    // Sets finished in this game, and boxes found in this set.
    const int sets_done = (made % 20) / 4;
    const int found = made % 4;
    for (int set = 0; set < 5; ++set) {
      EXPECT_EQ(host.textAt(2 + 2 * set, 20, 2), set < sets_done ? kMark : "  ") << "choice " << made;
    }
    int closed = 0, vanished = 0;
    for (int n = 1; n <= 4; ++n) {
      if (player.closed(n)) ++closed;
      if (!player.closed(n) && !player.shownWord(n)) ++vanished;
    }
    EXPECT_EQ(closed, 4 - found) << "choice " << made;
    EXPECT_EQ(vanished, found) << "choice " << made;
    EXPECT_EQ(host.console().gfx_background, 1);
    ++checked;
  });

  EXPECT_EQ(choices, 40);
  EXPECT_EQ(checked, 41);
  EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
  const auto& previewed = player.previewed();
  ASSERT_EQ(previewed.size(), 44u);  // two games and the first set of the third
  const std::vector<std::string> game1(previewed.begin(), previewed.begin() + 20);
  const std::vector<std::string> game2(previewed.begin() + 20, previewed.begin() + 40);
  EXPECT_EQ(sorted(game1), sorted(word_list));
  EXPECT_EQ(sorted(game2), sorted(word_list));
  EXPECT_NE(game1, game2);  // a new grouping each game
}

TEST(TilehuntGame, WordsTooLongForTheScreenAreCutAtItsEdgeAndTheBoardStaysIntact) {
  // Twenty words of 300 characters: each is kept to 255, and printed it would wrap over several
  // rows and scroll the screen. Their first letters tell them apart in the boxes' fields.
  std::vector<std::string> words;
  for (int i = 0; i < 20; ++i) {
    std::string word(300, static_cast<char>('k' + i % 10));
    word[0] = 'w';
    word[1] = static_cast<char>('a' + i);
    words.push_back(word);
  }
  WordFolder folder;
  folder.writeWords("TILE1.WRD", words);
  HeadlessHost host("1", 77);
  host.setDirectory(folder.path());
  Player player(host);
  const auto pictures = builtinPictures();
  int checked = 0;
  const int choices = playGames(host, player, 1, [&](int made) {
    EXPECT_EQ(boardFault(host, player, pictures), "") << "choice " << made;
    // The target line holds the word's start up to the screen's edge, and no more.
    const std::string target = host.rowText(kTargetCell.row);
    EXPECT_EQ(target.size(), 40u) << "choice " << made;
    EXPECT_EQ(host.rowText(kTargetCell.row + 1), "") << "choice " << made;
    for (int set = 0; set < (made % 20) / 4; ++set) {
      if (set == 1) continue;  // row 4's mark lies in box 1's word row
      EXPECT_EQ(host.textAt(2 + 2 * set, 20, 2), kMark) << "choice " << made;
    }
    ++checked;
  });
  EXPECT_EQ(choices, 20);
  EXPECT_EQ(checked, 21);
  EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
}

TEST(TilehuntGame, FirstDealtWordFavoursNeitherEndOfThePool) {
  // The random index rounds to the nearest integer: the first and last of the 20 pool words come
  // up half as often as each of the others.
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
  const auto words = levelWords(1);
  std::map<std::string, int> first_dealt;
  constexpr int kRuns = 1900;
  for (uint32_t seed = 1; seed <= kRuns; ++seed) {
    HeadlessHost host("1", seed);
    host.setDirectory(folder.path());
    host.keyWhenWaiting(' ');
    Player player(host);
    host.on_poll = [&](HeadlessHost&) {
      player.watch();
      if (!player.previewed().empty()) throw ProgramEnd{0};
    };
    runTilehunt(host);
    ASSERT_EQ(player.previewed().size(), 1u);
    ++first_dealt[player.previewed()[0]];
  }
  // Expected: 50 for each end, 100 for each word between.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool end = i == 0 || i + 1 == words.size();
    EXPECT_GT(first_dealt[words[i]], end ? 20 : 65) << words[i];
    EXPECT_LT(first_dealt[words[i]], end ? 80 : 140) << words[i];
  }
}

TEST(TilehuntGame, OnlyTheTargetsOwnBoxCountsWhenWordsRepeat) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", std::vector<std::string>(20, "same"));
  HeadlessHost host("1", 99);
  host.setDirectory(folder.path());
  host.keyWhenWaiting(' ');
  Player player(host);
  host.on_poll = [&](HeadlessHost&) { player.watch(); };
  // Pressing the lowest closed box each time: the set ends only once each box was pressed
  // while it was the target, so some presses are wrong.
  int presses = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (h.textAt(2, 20, 2) == kMark || presses == 100) return;  // the set is over
    int lowest = 0;
    for (int n = 4; n >= 1; --n) {
      if (player.closed(n)) lowest = n;
    }
    ASSERT_NE(lowest, 0);
    ++presses;
    h.type(static_cast<uint16_t>('0' + lowest));
  };
  runTilehunt(host);
  EXPECT_EQ(host.textAt(2, 20, 2), kMark);
  EXPECT_GT(presses, 4);
}

struct KeyStep {
  uint16_t key;
  const char* name;
};

TEST(TilehuntGame, KeysOtherThanAPendingBoxDigitAreIgnoredAtAChoice) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
  HeadlessHost host("1", 3);
  host.setDirectory(folder.path());
  host.keyWhenWaiting(' ');
  Player player(host);
  const KeyStep ignored[] = {{'0', "0"},
                             {'5', "5"},
                             {'6', "6"},
                             {'7', "7"},
                             {'8', "8"},
                             {'9', "9"},
                             {'a', "a"},
                             {'Q', "Q"},
                             {' ', "blank"},
                             {keys::kEnter, "Enter"},
                             {keys::kLeft, "left"},
                             {keys::kRight, "right"},
                             {keys::kUp, "up"},
                             {keys::kDown, "down"},
                             {keys::kF1, "F1"},
                             {'-', "-"}};
  // The script: a wrong digit, the right one, then the ignored keys and the found box's digit,
  // then the right digits to the end of the set.
  enum class Stage { Wrong, Right, Ignored, Finish } stage = Stage::Wrong;
  std::size_t next_ignored = 0;
  int wrong_box = 0, found_box = 0, rights = 0;
  std::string wrong_word;
  bool wrong_word_seen = false;
  std::vector<uint8_t> before;
  double before_time = 0;
  std::size_t before_sounds = 0;
  auto snapshot = [&] {
    before = screenPixels(host);
    before_time = host.seconds();
    before_sounds = host.speakerEvents().size();
  };
  auto unchanged = [&](const char* what) {
    EXPECT_TRUE(screenPixels(host) == before) << what;
    EXPECT_EQ(host.seconds(), before_time) << what;
    EXPECT_EQ(host.speakerEvents().size(), before_sounds) << what;
  };
  const std::vector<uint8_t> board = closedBoard();
  host.on_poll = [&](HeadlessHost&) {
    player.watch();
    if (stage == Stage::Right && player.shownWord(wrong_box) == wrong_word) wrong_word_seen = true;
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    player.watch();
    const int right = player.rightDigit();
    switch (stage) {
      case Stage::Wrong:
        wrong_box = right % 4 + 1;
        wrong_word = player.boxWord(wrong_box);
        stage = Stage::Right;
        h.type(static_cast<uint16_t>('0' + wrong_box));
        return;
      case Stage::Right:
        // The wrong box showed its word for a while and is closed again, as drawn at first.
        EXPECT_TRUE(wrong_word_seen);
        EXPECT_TRUE(player.closed(wrong_box));
        EXPECT_TRUE(std::equal(board.begin(), board.begin() + 140 * kScreenWidth, screenPixels(host).begin()));
        found_box = right;
        ++rights;
        stage = Stage::Ignored;
        h.type(static_cast<uint16_t>('0' + right));
        return;
      case Stage::Ignored:
        if (next_ignored == 0) {
          snapshot();
        } else {
          unchanged(next_ignored <= std::size(ignored) ? ignored[next_ignored - 1].name : "found digit");
        }
        if (next_ignored < std::size(ignored)) {
          h.type(ignored[next_ignored++].key);
          return;
        }
        if (next_ignored == std::size(ignored)) {
          ++next_ignored;
          h.type(static_cast<uint16_t>('0' + found_box));
          return;
        }
        stage = Stage::Finish;
        [[fallthrough]];
      case Stage::Finish:
        if (h.textAt(2, 20, 2) == kMark || right == 0) return;  // the set is over
        ++rights;
        h.type(static_cast<uint16_t>('0' + right));
        return;
    }
  };
  runTilehunt(host);
  EXPECT_TRUE(host.stoppedWaitingForKey());
  EXPECT_EQ(rights, 4);
  EXPECT_EQ(next_ignored, std::size(ignored) + 1);
  EXPECT_EQ(host.textAt(2, 20, 2), kMark);
}

enum class When { AtPrompt, DuringPreview, AfterRightChoice, AtChoice };

TEST(TilehuntGame, PlusAndEscQuitOnlyAtAChoice) {
  using enum When;
  const struct {
    const char* name;
    uint16_t key;
    When when;
    bool quits;
  } cases[] = {
      {"+ at the prompt", '+', AtPrompt, false},
      {"Esc at the prompt", keys::kEsc, AtPrompt, false},
      {"+ in a preview", '+', DuringPreview, false},
      {"Esc in a preview", keys::kEsc, DuringPreview, false},
      {"+ after a match", '+', AfterRightChoice, false},
      {"Esc after a match", keys::kEsc, AfterRightChoice, false},
      {"+ at a choice", '+', AtChoice, true},
      {"Esc at a choice", keys::kEsc, AtChoice, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WordFolder folder;
    folder.writeWords("TILE1.WRD", levelWords(1));
    HeadlessHost host("1", 5);
    host.setDirectory(folder.path());
    Player player(host);
    bool typed_in_preview = false;
    int choices = 0;
    host.on_poll = [&](HeadlessHost& h) {
      player.watch();
      // Typed while box 2 shows its word.
      if (c.when == DuringPreview && !typed_in_preview && player.shownWord(2) && player.target().empty()) {
        typed_in_preview = true;
        h.type(c.key);
        h.type(c.key);
      }
    };
    host.on_key_wait = [&](HeadlessHost& h) {
      player.watch();
      if (h.keyWaits() == 1) {  // the prompt
        h.type(c.when == AtPrompt ? c.key : ' ');
        return;
      }
      if (choices == 0 && c.when == AtChoice) {
        ++choices;
        h.type(c.key);
        return;
      }
      if (choices == 2 || player.rightDigit() == 0) return;  // two choices made: stop here
      ++choices;
      h.type(static_cast<uint16_t>('0' + player.rightDigit()));
      if (c.when == AfterRightChoice) h.type(c.key);  // lands in the fanfare and pause
    };
    const int status = runTilehunt(host);

    EXPECT_EQ(host.stoppedWaitingForKey(), !c.quits);
    if (c.quits) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(host.keyWaits(), 2);
      EXPECT_EQ(choices, 1);
    } else {
      EXPECT_EQ(choices, 2);
      EXPECT_TRUE(host.unhandledError().empty());
    }
  }
}

// --- The parade -----------------------------------------------------------------------------

// Parade frames: the figures march along a band of rows on an empty screen.
constexpr int kParadeTop = 100;
constexpr int kParadeHeight = 20;

// Picture numbers in stream order (0-based) of the first picture of each figure.
enum FirstPicture {
  kDancer = 4,
  kDrummer = 8,
  kHorn = 12,
  kFloat = 16,
  kClown = 19,
  kBicycle = 23,
  kPinwheel = 26,
  kScissors = 29
};

TEST(TilehuntParade, EachLevelMarchesItsFiguresLeftAndLeavesTheScreenEmpty) {
  const struct {
    int level;
    int start_x;
    std::vector<int> figures;  // left to right, 28 pixels apart, the rightmost at x
    int picture_of_frame[4];
    int steps;  // 8-pixel steps until the figures have crossed
  } cases[] = {
      {1, 280, {kHorn, kDrummer, kDancer}, {1, 2, 3, 4}, 27},
      {2, 250, {kFloat}, {1, 2, 3, 2}, 23},
      {3, 250, {kClown}, {1, 2, 3, 4}, 23},
      {4, 280, {kScissors, kPinwheel, kBicycle}, {1, 2, 3, 2}, 27},
  };
  const auto pictures = builtinPictures();
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    WordFolder folder;
    folder.writeWords("TILE" + std::to_string(c.level) + ".WRD", levelWords(c.level));
    HeadlessHost host(std::to_string(c.level), 11);
    host.setDirectory(folder.path());
    Player player(host);
    test_support::BandRecorder recorder(host, kParadeTop, kParadeHeight);
    host.on_poll = [&](HeadlessHost&) { recorder.watch(); };
    EXPECT_EQ(playGames(host, player, 1), 20);

    // Each step moves the figures 8 pixels left, in four frames 2 pixels apart.
    std::vector<std::vector<uint8_t>> expected;
    int leftmost = kScreenWidth, rightmost = 0;
    for (int step = 0; step < c.steps; ++step) {
      const int x = c.start_x - 8 * step;
      for (int k = 1; k <= 4; ++k) {
        std::vector<uint8_t> band(kParadeHeight * kScreenWidth, 0);
        const int figures = static_cast<int>(c.figures.size());
        for (int i = 0; i < figures; ++i) {
          const int left = x - 2 * (k - 1) - 28 * (figures - 1 - i);
          const auto& picture = pictures[static_cast<std::size_t>(c.figures[i] + c.picture_of_frame[k - 1] - 1)];
          paint(band, kScreenWidth, kParadeTop, left, kParadeTop, picture);
          leftmost = std::min(leftmost, left);
          rightmost = std::max(rightmost, left + picture[0] / 2 - 1);
        }
        expected.push_back(std::move(band));
      }
    }
    EXPECT_GE(leftmost, 0);
    EXPECT_LE(rightmost, kScreenWidth - 1);

    // The parade ends once its steps have crossed: four frames a step, each different.
    ASSERT_EQ(recorder.showings().size(), 1u);
    const auto& frames = recorder.showings()[0];
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
      EXPECT_TRUE(frames[f] == expected[f]) << "frame " << f + 1 << " of step " << f / 4 + 1;
    }
    // Each frame stays for the short pause, 2 to 3 ticks.
    for (std::size_t f = 1; f < frames.size(); ++f) {
      const double shown_ns = static_cast<double>(recorder.shownAt()[f] - recorder.shownAt()[f - 1]);
      EXPECT_GT(shown_ns, 2 * kNsPerTick) << "frame " << f;
      EXPECT_LE(shown_ns, 3 * kNsPerTick + 1) << "frame " << f;
    }
    EXPECT_EQ(recorder.background()[0], kBackground[c.level]);
    // After the parade the next game draws its board on an empty screen.
    ASSERT_EQ(recorder.after().size(), 1u);
    EXPECT_TRUE(recorder.after()[0] == closedBoard());
  }
}

}  // namespace
}  // namespace playden::tilehunt_test
