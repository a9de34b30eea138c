// Taps and clicks, as a child on a tablet gives them: where a screen names a key, a tap there is
// that key, on the headless host through the same rule the window's clicks and the page's taps
// use. A child starts TILEHUNT from the menu by tapping K, starts it with a tap anywhere, and
// chooses a box by tapping it; PARCEL sends on a tap of its 'G'; an editor opens the tablet's
// keyboard over the word being typed and offers Y and N when it asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/program_table.h"
#include "services/host/child_rules.h"
#include "services/host/headless_host.h"
#include "services/keys.h"
#include "tests/parcel/parcel_player.h"
#include "tests/support/word_folder.h"

namespace playden {
namespace {

bool menuShows(const HeadlessHost& host) { return host.rowText(3) == "               P L A Y D E N"; }

// TILEHUNT's boxes, in pixels: the middle of box n.
constexpr int kBoxMiddle[4][2] = {{80, 35}, {240, 35}, {80, 100}, {240, 100}};

TEST(Touch, AChildStartsTilehuntByTappingKTapsToBeginAndChoosesABoxByTappingIt) {
  HeadlessHost host;
  host.programs = programTable();
  host.setDirectory(PLAYDEN_SAMPLE_WORDS);
  enum class Step { Menu, Title, Box, Leave, Done } step = Step::Menu;
  std::vector<uint16_t> menu_keys;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (step) {
      case Step::Menu:
        ASSERT_TRUE(menuShows(h));
        menu_keys = offeredKeys(h.console());
        EXPECT_FALSE(h.tap(4, 4)) << "the title picture names no key";
        ASSERT_TRUE(h.tapText("K"));
        step = Step::Title;
        return;
      case Step::Title:
        ASSERT_TRUE(h.screenHas("press a key to begin"));
        EXPECT_TRUE(h.tap(300, 190)) << "a tap anywhere begins";
        step = Step::Box;
        return;
      case Step::Box:
        EXPECT_EQ(offeredKeys(h.console()), (std::vector<uint16_t>{'1', '2', '3', '4', keys::kPlus, keys::kEsc}));
        for (int n = 0; n < 4; ++n) EXPECT_EQ(touchedKey(h.console(), kBoxMiddle[n][0], kBoxMiddle[n][1]), '1' + n);
        EXPECT_EQ(touchedKey(h.console(), 160, 190), keys::kNone) << "between and below the boxes, nothing";
        EXPECT_TRUE(h.tap(kBoxMiddle[2][0], kBoxMiddle[2][1]));
        step = Step::Leave;
        return;
      case Step::Leave:
        if (!menuShows(h)) return h.type(keys::kEsc);  // the game, then its closing notice
        step = Step::Done;
        return h.type(keys::kEsc);
      case Step::Done: return h.type(keys::kSpace);
    }
  };
  host.run(*findProgram("PLAYDEN"));
  EXPECT_EQ(step, Step::Done) << "the game did not reach its boxes, or did not come back to the menu";
  ASSERT_EQ(menu_keys.size(), 28u) << "26 letters, '+' and Esc";
  EXPECT_EQ(menu_keys[10], 'K');
  EXPECT_EQ(menu_keys.back(), keys::kEsc);
}

TEST(Touch, ParcelPowersOnATapOfTheSpacebarsWordsAndSendsOnATapOfItsG) {
  HeadlessHost host;
  int power_taps = 0;
  std::string outcome;
  host.on_poll = [&](HeadlessHost& h) {
    if (outcome.empty()) outcome = parcel_test::outcomeShown(h);
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    if (h.screenHas("Press any key to start!")) {
      EXPECT_TRUE(h.tap(10, 10));
    } else if (!outcome.empty()) {
      h.type(keys::kEsc);
    } else if (h.screenHas("'G' = Go") && power_taps < 3) {
      EXPECT_TRUE(h.tapText("Spacebar = power"));
      ++power_taps;
    } else if (h.screenHas("'G' = Go")) {
      EXPECT_TRUE(h.tapText("'G' = Go"));
    }
  };
  host.stop_when_waiting_for_key = false;
  host.time_limit_seconds = 600;
  host.run(*findProgram("PARCEL1"));
  EXPECT_EQ(power_taps, 3);
  EXPECT_NE(outcome, "") << "the tap on 'G' never sent the parcel";
}

TEST(Touch, AnEditorOpensTheKeyboardOverTheWordAndOffersYAndNWhenItAsks) {
  test_support::WordFolder folder;
  std::vector<std::string> words;
  for (int i = 1; i <= 20; ++i) words.push_back("w" + std::to_string(i));
  folder.writeWords("TILE1.WRD", words);
  HeadlessHost host("1");
  host.setDirectory(folder.path());
  int step = 0;
  TextEntry browsing, editing;
  std::vector<uint16_t> asking;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (step++) {
      case 0: browsing = textEntry(h.console()); return h.type(keys::kEnter);
      case 1: editing = textEntry(h.console()); return h.type('x');
      case 2: return h.type(keys::kEnter);
      case 3: return h.type(keys::kEsc);
      case 4: asking = offeredKeys(h.console()); return h.type('n');
      default: return;
    }
  };
  host.run(*findProgram("TILEEDIT"));
  EXPECT_EQ(browsing.cells, 0) << "no keyboard while browsing";
  EXPECT_EQ(editing.row, 18);
  EXPECT_EQ(editing.column, 6) << "over the word, after its slot's number";
  EXPECT_EQ(editing.cells, 35);
  EXPECT_EQ(asking, (std::vector<uint16_t>{'Y', 'N', keys::kEsc}));
  EXPECT_EQ(textEntry(host.console()).cells, 0) << "nothing left when the editor ends";
}

}  // namespace
}  // namespace playden
