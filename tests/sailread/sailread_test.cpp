// SAILREAD on the headless host: start-up and its errors, whole games read word by word, passes
// of missed words, the quit keys, the rewards on the border and the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "services/clock.h"
#include "services/tune.h"
#include "tests/sailread/sailread_player.h"

namespace playden::sailread_test {
namespace {

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// --- Start-up -------------------------------------------------------------------------------

TEST(SailreadStartUp, TitleShowsTheRoundedLevelAndAnyKeyStartsTheDrillAfterAFlush) {
  WordFolder folder;
  folder.writeWords("SAIL3.WRD", levelWords(3));
  for (const uint16_t first_key : {uint16_t{' '}, keys::kEsc, keys::kAt}) {
    HeadlessHost host("2.6");
    host.setDirectory(folder.path());
    host.type('+');  // typed while the title is built: dropped
    host.type(keys::kEsc);
    bool title_checked = false;
    host.on_key_wait = [&](HeadlessHost& h) {
      if (h.keyWaits() == 1) {
        const std::string title[] = {
            "                ZORID  3",           "", "         Do you like to read?",       "",
            "       Do you know these words?",    "", "      Let's try -- I bet you do!",    "",
            "     Remember, Esc or '@' to quit,", "", "     '+' if you know the word,",      "",
            "   and any other key to try again!", "", "     Now, press a key to begin . . ."};
        for (int row = 1; row <= 15; ++row) EXPECT_EQ(h.rowText(row), title[row - 1]) << "row " << row;
        EXPECT_NE(h.rowText(22), "") << "the credit line";
        EXPECT_EQ(h.console().gfx_background, 1);
        title_checked = true;
        h.type(first_key);
      }
    };
    runSailread(host);
    EXPECT_TRUE(title_checked);
    EXPECT_TRUE(host.stoppedWaitingForKey()) << "the first key started the drill, whatever it was";
    EXPECT_EQ(host.keyWaits(), 2);
    const auto words = levelWords(3);
    EXPECT_NE(std::find(words.begin(), words.end(), wordShown(host)), words.end()) << wordShown(host);
    EXPECT_EQ(host.rowText(1), "") << "the title is gone";
  }
}

TEST(SailreadStartUp, ErrorsEndTheProgramOnTheCallersScreen) {
  const struct {
    const char* tail;
    int words_in_file;  // -1: no file
    std::string shown;
  } cases[] = {
      {"", 26, errorMessage(39)},
      {"0", 26, errorMessage(39)},
      {"5", 26, errorMessage(39)},
      {"two", 26, errorMessage(39)},
      {"1", -1, "Word File missing . . . run SAILEDIT"},
      {"1", 25, "Error type  62"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    WordFolder folder;
    if (c.words_in_file >= 0) {
      auto words = levelWords(1);
      words.resize(static_cast<std::size_t>(c.words_in_file));
      folder.writeWords("SAIL1.WRD", words);
    }
    HeadlessHost host(c.tail);
    host.setDirectory(folder.path());
    host.console().mode = VideoMode::Text40;  // the launcher's screen for a child
    EXPECT_EQ(runSailread(host), 1);
    EXPECT_EQ(host.console().mode, VideoMode::Text40) << "shown on the caller's text screen";
    EXPECT_EQ(host.rowText(1), c.shown);
    EXPECT_EQ(host.keyWaits(), 0);
  }
}

// --- The drill ------------------------------------------------------------------------------

// Plays SAILREAD: `answer` says which key to press for each word shown (the title's key is a
// blank). The run stops where `answer` returns 0.
struct Drill {
  HeadlessHost host;
  Tables tables = builtinTables();
  std::vector<std::string> shown;              // every word shown, in order
  std::vector<std::vector<int>> filled_cells;  // per word shown: the cells that show a picture
  std::function<uint16_t(Drill&)> answer;

  explicit Drill(const WordFolder& folder, uint32_t seed = 7) : host("1", seed) {
    host.setDirectory(folder.path());
    host.on_key_wait = [this](HeadlessHost& h) {
      if (h.keyWaits() == 1) {
        h.type(' ');
        return;
      }
      shown.push_back(wordShown(h));
      std::vector<int> cells;
      for (std::size_t i = 0; i < tables.cells.size(); ++i) {
        if (cellFilled(h, tables.cells[i])) cells.push_back(static_cast<int>(i));
      }
      filled_cells.push_back(cells);
      if (const uint16_t key = answer(*this); key != 0) h.type(key);
    };
  }
  int run() { return runSailread(host); }
};

TEST(SailreadDrill, PlusToEveryWordShowsEachOnceFillsEachCellOnceThenTheEndingAndANewGame) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  Drill drill(folder);
  std::vector<int> cell_of_reward;
  drill.answer = [&](Drill& d) -> uint16_t {
    const auto& filled = d.filled_cells.back();
    if (d.shown.size() >= 2) {
      // The reward of the word before went into one new cell, exactly a reward picture, and no
      // picture lies over the word area.
      const auto& before = d.filled_cells[d.shown.size() - 2];
      std::vector<int> added;
      std::set_difference(filled.begin(), filled.end(), before.begin(), before.end(), std::back_inserter(added));
      if ((d.shown.size() - 1) % 26 != 0) {  // at a new game's first word the border was cleared
        EXPECT_EQ(added.size(), 1u) << "word " << d.shown.size();
        if (added.size() == 1) {
          cell_of_reward.push_back(added[0]);
          EXPECT_GE(rewardIn(d.host, d.tables.cells[static_cast<std::size_t>(added[0])], d.tables), 0);
        }
      }
      EXPECT_TRUE(innerAreaClearButTheWord(d.host)) << "word " << d.shown.size();
    }
    return d.shown.size() < 26 + 26 + 1 ? uint16_t{'+'} : uint16_t{0};
  };
  drill.run();
  ASSERT_EQ(drill.shown.size(), 53u);
  const std::vector<std::string> game1(drill.shown.begin(), drill.shown.begin() + 26);
  const std::vector<std::string> game2(drill.shown.begin() + 26, drill.shown.begin() + 52);
  EXPECT_EQ(sorted(game1), sorted(levelWords(1)));
  EXPECT_EQ(sorted(game2), sorted(levelWords(1)));
  // After the ending the next game starts on an empty border.
  EXPECT_TRUE(drill.filled_cells[26].empty());
  EXPECT_EQ(drill.filled_cells[25].size(), 25u);
  // Each game fills all 26 cells, each once, in an order of its own.
  ASSERT_EQ(cell_of_reward.size(), 50u);
  const std::vector<int> order1(cell_of_reward.begin(), cell_of_reward.begin() + 25);
  const std::vector<int> order2(cell_of_reward.begin() + 25, cell_of_reward.end());
  EXPECT_EQ(std::set<int>(order1.begin(), order1.end()).size(), 25u);
  EXPECT_EQ(std::set<int>(order2.begin(), order2.end()).size(), 25u);
  EXPECT_NE(order1, order2);
}

TEST(SailreadDrill, AMissedWordComesBackEveryPassUntilItsPlusAndAnyOtherKeyIsAMiss) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  const std::string hard = "w1x5";
  const uint16_t misses[] = {keys::kLeft, 'x', keys::kF1};  // arrows and function keys are misses too
  int missed = 0;
  Drill drill(folder);
  drill.answer = [&](Drill& d) -> uint16_t {
    if (d.shown.size() > 30) return 0;
    if (d.shown.back() == hard && missed < 3) return misses[missed++];
    return '+';
  };
  drill.run();
  ASSERT_GE(drill.shown.size(), 30u);
  const std::vector<std::string> pass1(drill.shown.begin(), drill.shown.begin() + 26);
  EXPECT_EQ(sorted(pass1), sorted(levelWords(1)));
  // Passes 2, 3 and 4 are the missed word alone; then the next game begins.
  EXPECT_EQ(drill.shown[26], hard);
  EXPECT_EQ(drill.shown[27], hard);
  EXPECT_EQ(drill.shown[28], hard);
  EXPECT_TRUE(drill.filled_cells[29].empty()) << "the ending ran after the word's '+'";
  // Each miss buzzed at 50 Hz for 18 ticks.
  int buzzes = 0;
  for (const auto& e : drill.host.speakerEvents()) buzzes += e.freq_hz == 50 && e.end_ns - e.start_ns == ticksToNs(18);
  EXPECT_EQ(buzzes, 3);
}

TEST(SailreadDrill, APassChangeBringsBackOnlyTheMissedWordsInANewOrder) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  Drill drill(folder, 11);
  drill.answer = [](Drill& d) -> uint16_t {
    if (d.shown.size() > 26 + 13) return 0;
    if (d.shown.size() <= 26) return d.shown.size() % 2 == 0 ? uint16_t{'+'} : uint16_t{'n'};  // miss every other
    return '+';
  };
  drill.run();
  std::vector<std::string> missed_in_pass1;
  for (std::size_t i = 0; i < 26; i += 2) missed_in_pass1.push_back(drill.shown[i]);
  const std::vector<std::string> pass2(drill.shown.begin() + 26, drill.shown.begin() + 39);
  EXPECT_EQ(sorted(pass2), sorted(missed_in_pass1));
  EXPECT_NE(pass2, missed_in_pass1) << "the new pass is drawn at random again";
}

TEST(SailreadDrill, EscAndAtQuitAtTheFirstWordAndRightAfterAPassChange) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  for (const uint16_t quit : {keys::kEsc, keys::kAt}) {
    for (const bool after_pass_change : {false, true}) {
      SCOPED_TRACE(std::to_string(quit) + (after_pass_change ? " after a pass change" : " at the first word"));
      Drill drill(folder);
      drill.answer = [&](Drill& d) -> uint16_t {
        if (!after_pass_change || d.shown.size() == 27) return quit;
        return d.shown.size() == 1 ? uint16_t{'n'} : uint16_t{'+'};
      };
      EXPECT_EQ(drill.run(), 0);
      EXPECT_FALSE(drill.host.stoppedWaitingForKey());
      EXPECT_EQ(drill.shown.size(), after_pass_change ? 27u : 1u);
      EXPECT_EQ(test_support::screenPixels(drill.host), std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0))
          << "the screen is cleared";
    }
  }
}

// Row 12 between the border's pictures (columns 5 to 36), blanks but for `word` from `column`.
std::string wordRow(const std::string& word, int column) {
  std::string row(32, ' ');
  row.replace(static_cast<std::size_t>(column - 5), word.size(), word);
  return row;
}

TEST(SailreadDrill, AShortWordAfterALongOneShowsAloneOnItsRow) {
  const std::string long_word = "kindergartenteachers";  // 20 letters, 5 past the 15 cells blanked
  std::vector<std::string> words;
  for (int i = 0; i < 13; ++i) words.insert(words.end(), {long_word, "is"});
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", words);
  Drill drill(folder);
  int long_then_short = 0;
  bool long_before = false;
  drill.answer = [&](Drill& d) -> uint16_t {
    const std::string row = d.host.textAt(kWordRow, 5, 32);
    const bool long_now = row != wordRow("is", kWordColumn);
    if (long_now) {
      EXPECT_EQ(row, wordRow(long_word, 17)) << "word " << d.shown.size() << ": it ends in column 36";
    }
    long_then_short += long_before && !long_now;
    long_before = long_now;
    return d.shown.size() < 26 ? uint16_t{'+'} : uint16_t{0};
  };
  drill.run();
  EXPECT_GT(long_then_short, 0) << "the order never put the short word after the long one";
}

TEST(SailreadDrill, LongWordsMoveLeftOrAreCutAndNeverTouchTheBordersPictures) {
  // 25 characters end in column 36; 40 show their first 32 from column 5. Missed in the first
  // pass, they come back when the border is full but for their own two pictures.
  const std::string word25 = "abcdefghijklmnopqrstuvwxy", word40 = "0123456789012345678901234567890123456789";
  std::vector<std::string> words = levelWords(1);
  words[3] = word25;
  words[17] = word40;
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", words);
  Drill drill(folder);
  int long_on_full_border = 0;
  drill.answer = [&](Drill& d) -> uint16_t {
    const std::string row = d.host.textAt(kWordRow, 5, 32);
    const bool long_word = row == wordRow(word25, 12) || row == wordRow(word40.substr(0, 32), 5);
    if (!long_word) {
      EXPECT_EQ(row, wordRow(d.shown.back(), kWordColumn)) << "word " << d.shown.size();
    }
    // Every cell shows exactly its reward picture or nothing at all: no word touched one.
    int filled = 0;
    for (const Cell& cell : d.tables.cells) {
      if (!cellFilled(d.host, cell)) continue;
      ++filled;
      EXPECT_GE(rewardIn(d.host, cell, d.tables), 0)
          << "word " << d.shown.size() << ", cell " << cell.x << "," << cell.y;
    }
    if (d.shown.size() > 26) long_on_full_border += long_word && filled >= 24;
    if (d.shown.size() == 28) return 0;
    return d.shown.size() <= 26 && long_word ? uint16_t{'n'} : uint16_t{'+'};
  };
  drill.run();
  ASSERT_EQ(drill.shown.size(), 28u);
  EXPECT_EQ(long_on_full_border, 2) << "both long words came back, whole, among 24 and 25 pictures";
}

// --- Rewards ---------------------------------------------------------------------------------

TEST(SailreadReward, SixteenWarbleTonesAndThePictureDrawnAsTheSixteenthStarts) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  Drill drill(folder);
  int64_t picture_seen_ns = -1;
  drill.host.on_poll = [&](HeadlessHost& h) {
    if (picture_seen_ns < 0 && !drill.shown.empty()) {
      for (const Cell& c : drill.tables.cells) {
        if (cellFilled(h, c)) picture_seen_ns = h.nowNs();
      }
    }
  };
  drill.answer = [](Drill& d) -> uint16_t { return d.shown.size() == 1 ? uint16_t{'+'} : uint16_t{0}; };
  drill.run();
  // (The run stops at the next word, which cuts the last tone short: the 17th event.)
  const auto& events = drill.host.speakerEvents();
  ASSERT_GE(events.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(events[i].freq_hz, i % 2 == 0 ? 200u : 380u) << i;
    EXPECT_EQ(events[i].end_ns - events[i].start_ns, ticksToNs(1)) << i;
    if (i > 0) {
      EXPECT_EQ(events[i].start_ns, events[i - 1].end_ns) << "back to back, tone " << i;
    }
  }
  EXPECT_EQ(picture_seen_ns, events[15].start_ns);
}

// --- The ending -------------------------------------------------------------------------------

TEST(SailreadEnding, SweepWalkAndTuneThenTheBuzzWaitsForTheQueuedNotes) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  Drill drill(folder, 3);
  // The screens of the ending, each new one once: the last is the next game's first word, the one
  // before it the walkers where they stopped.
  std::vector<std::vector<uint8_t>> ending_screens;
  test_support::ScreenUpdates updates;
  std::size_t events_before_ending = 0;
  drill.host.on_poll = [&](HeadlessHost& h) {
    if (drill.shown.size() != 26 || !updates.changedSinceLastLook(h)) return;
    if (ending_screens.empty() && h.console().gfx_background == 1) return;  // the sweep has not begun
    ending_screens.push_back(test_support::screenPixels(h));
  };
  drill.answer = [&](Drill& d) -> uint16_t {
    if (d.shown.size() == 26) events_before_ending = d.host.speakerEvents().size() + 16;  // the last warble
    if (d.shown.size() == 27) return 'n';  // a miss right after the ending: its buzz waits
    return d.shown.size() < 27 ? uint16_t{'+'} : uint16_t{0};
  };
  drill.run();
  const auto& events = drill.host.speakerEvents();
  ASSERT_GT(events.size(), events_before_ending + 32);
  // The colour sweep: 203 to 296 Hz, one tick each.
  for (int i = 1; i <= 32; ++i) {
    const auto& e = events[events_before_ending + static_cast<std::size_t>(i) - 1];
    EXPECT_EQ(e.freq_hz, static_cast<uint32_t>(200 + 3 * i));
    EXPECT_EQ(e.end_ns - e.start_ns, ticksToNs(1));
  }
  // The tune: parts 1 to 6 (part 5 is part 1 again), back to back with no gap.
  const char* const parts[] = {
      "T180 O2 MB MN L8 A.GF.GAGAFGGG ML GG2",       "T180 O2 MB MN L8 G.FE.FGFGEFFF ML FF2",
      "T180 O2 MB MN L8 C.C#D.C#C.C#D.C#CGG ML GG2", "T180 O2 MB MN L8 C.C#D.C#C.C#D.C#CAA ML AAA MN L16 CDEF",
      "T180 O2 MB MN L8 A.GF.GAGAFGGG ML GG2",       "T180 O2 MB MN L8 GFE L4 G. A L2 O3 C."};
  SoundSettings settings;
  std::vector<TuneNote> notes;
  for (const char* part : parts) {
    for (const TuneNote& n : parseTune(part, settings)) notes.push_back(n);
  }
  const std::size_t first = events_before_ending + 32;
  ASSERT_GE(events.size(), first + notes.size() + 1);
  int64_t at = events[first].start_ns;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(events[first + i].freq_hz, static_cast<uint32_t>(std::lround(notes[i].freq_hz))) << "note " << i;
    EXPECT_EQ(events[first + i].start_ns, at) << "note " << i;
    at += notes[i].length_ns;
  }
  // The miss after the ending: its buzz starts when the tune has ended.
  const auto& buzz = events[first + notes.size()];
  EXPECT_EQ(buzz.freq_hz, 50u);
  EXPECT_EQ(buzz.start_ns, at);

  // The walkers are left at (8, yA) in frame 4 and (282, yB) in frame 4, and nothing else is on
  // the screen: everything they drew on their way was taken away again.
  ASSERT_GE(ending_screens.size(), 2u);
  const std::vector<uint8_t>& last_walk_screen = ending_screens[ending_screens.size() - 2];
  const auto& a4 = drill.tables.walker_a[3];
  const auto& b4 = drill.tables.walker_b[3];
  auto top_row = [](const std::vector<int16_t>& p) {
    for (int y = 0; y < p[1]; ++y)
      for (int x = 0; x < p[0] / 2; ++x)
        if (pictureColour(p, x, y) != 0) return y;
    return 0;
  };
  auto first_row_in = [&](int x0, int x1) {
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = x0; x < x1; ++x)
        if (last_walk_screen[static_cast<std::size_t>(y * kScreenWidth + x)] != 0) return y;
    return -1;
  };
  const int y_a = first_row_in(0, 160) - top_row(a4);
  const int y_b = first_row_in(160, kScreenWidth) - top_row(b4);
  EXPECT_GE(y_a, 1);
  EXPECT_LE(y_a, 160);
  EXPECT_GE(y_b, 1);
  EXPECT_LE(y_b, 160);
  std::vector<uint8_t> expected(kScreenWidth * kScreenHeight, 0);
  auto paint = [&](const std::vector<int16_t>& p, int x0, int y0) {
    for (int y = 0; y < p[1]; ++y)
      for (int x = 0; x < p[0] / 2; ++x)
        expected[static_cast<std::size_t>((y0 + y) * kScreenWidth + x0 + x)] ^=
            static_cast<uint8_t>(pictureColour(p, x, y));
  };
  paint(a4, 8, y_a);
  paint(b4, 282, y_b);
  EXPECT_TRUE(last_walk_screen == expected) << "walkers at (8, " << y_a << ") and (282, " << y_b << ")";
}

}  // namespace
}  // namespace playden::sailread_test
