// A whole session of the package on the headless host, in virtual time: the launcher runs each
// child from the program table in the same process and on the same console, as the window runs
// them, so one test plays the menu, the command interpreter's complaint at a letter with no
// program, a game of TILEHUNT, a game of SAILREAD, a turn of PARCEL1 and the closing notice; and a
// round of the letters activity from the menu's letter A and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "programs/program_table.h"
#include "services/host/headless_host.h"
#include "services/word_lists.h"
#include "tests/crawl/crawl_player.h"
#include "tests/letters/letters_player.h"
#include "tests/parcel/parcel_player.h"
#include "tests/support/menu.h"
#include "tests/tilehunt/tilehunt_player.h"
#include "wordedit/wordedit.h"

namespace playden {
namespace {

bool menuShows(const HeadlessHost& host) { return host.rowText(3) == "               P L A Y D E N"; }

// A letter whose command no program answers, and the programs the host runs children from: the
// whole table when a letter is free; when every letter has a program, the table without the one
// that the first letter not needed by `kept` runs, so that its letter stays unanswered.
struct UnansweredLetter {
  test_support::MenuEntry entry;
  std::vector<const ProgramEntry*> programs;
};
UnansweredLetter unansweredLetter(const std::vector<std::string>& kept) {
  const std::span<const ProgramEntry* const> table = programTable();
  std::vector<const ProgramEntry*> programs(table.begin(), table.end());
  if (auto free = test_support::freeMenuEntry([](std::string_view name) { return findProgram(name) != nullptr; })) {
    return {*free, programs};
  }
  for (const test_support::MenuEntry& entry : test_support::menuEntries()) {
    const std::string program = entry.program();
    if (std::find(kept.begin(), kept.end(), program) != kept.end()) continue;
    std::erase_if(programs, [&](const ProgramEntry* p) { return p->name == program; });
    return {entry, programs};
  }
  ADD_FAILURE() << "every letter of the menu runs a program the session needs";
  return {};
}

TEST(ProgramTable, EveryProgramTheBuildMakesIsInTheTableOnceByItsName) {
  std::vector<std::string> built;
  std::istringstream names(PLAYDEN_PROGRAM_NAMES);  // the build's programs, separated by ','
  for (std::string name; std::getline(names, name, ',');) built.push_back(name);
  std::vector<std::string> listed;
  for (const ProgramEntry* program : programTable()) {
    listed.push_back(program->name);
    EXPECT_EQ(findProgram(program->name), program);
    EXPECT_EQ(std::string(program->usage).rfind(std::string("usage: ") + program->name, 0), 0u) << program->name;
  }
  std::sort(built.begin(), built.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, built);
  EXPECT_EQ(findProgram("tilehunt"), nullptr) << "names are exact, as the command interpreter finds them";
}

// Each family of word lists names the game that reads it and the editor that writes it: both are
// programs of the table, and the editor is the edition that writes that family.
TEST(ProgramTable, EachWordListIsReadByItsGameAndWrittenByItsEditor) {
  for (const WordListFamily& family : kWordListFamilies) {
    SCOPED_TRACE(family.stem);
    EXPECT_NE(findProgram(family.game), nullptr);
    EXPECT_NE(findProgram(family.editor), nullptr);
    int editions = 0;
    for (std::size_t i = 0; i < kWordEditEditions.size(); ++i) {
      if (kWordEditEditions[i].lists.stem != family.stem) continue;
      ++editions;
      EXPECT_EQ(std::string_view(kWordEditPrograms[i].name), family.editor);
    }
    EXPECT_EQ(editions, 1);
  }
}

TEST(Session, MenuComplaintTilehuntSailreadParcelAndTheClosingNoticeInOneRun) {
  const UnansweredLetter unanswered = unansweredLetter({"PLAYDEN", "TILEHUNT", "SAILREAD", "PARCEL1"});
  const std::string& unknown = unanswered.entry.command;
  const uint16_t unknown_letter = static_cast<uint16_t>(unanswered.entry.letter - 'A' + 'a');
  HeadlessHost host("Good morning");
  host.programs = unanswered.programs;
  host.setDirectory(PLAYDEN_SAMPLE_WORDS);

  // A letter with no program twice: its complaint stays 3 s, then a key cuts it short and is used
  // up, not taken by the menu.
  enum class Step { Complaint, ComplaintCut, Tilehunt, Sailread, Parcel, Closing, Done } step = Step::Complaint;
  std::unique_ptr<tilehunt_test::Player> player;
  int menus = 0, tilehunt_choices = 0, sailread_words = 0, parcel_presses = 0;
  double asked_at = -1;
  std::vector<double> complaint_seconds;
  std::string parcel_outcome;
  bool parcel_sent = false, closing_shown = false;

  host.on_poll = [&](HeadlessHost& h) {
    if (player) player->watch();
    if (step == Step::Parcel && parcel_outcome.empty()) parcel_outcome = parcel_test::outcomeShown(h);
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    if (menuShows(h)) {
      EXPECT_EQ(h.rowText(1), "              Good morning") << "the banner is back with every menu";
      ++menus;
      if (asked_at >= 0) {  // back from the complaint
        complaint_seconds.push_back(h.seconds() - asked_at);
        step = step == Step::Complaint ? Step::ComplaintCut : Step::Tilehunt;
        asked_at = -1;
      }
      player.reset();
      if (step == Step::Complaint || step == Step::ComplaintCut) {
        asked_at = h.seconds();
        if (step == Step::ComplaintCut) h.keyWhenText("sh: 1: " + unanswered.entry.program() + ": not found", 'k');
      }
      const uint16_t letters[] = {unknown_letter, unknown_letter, 'k', 'g', 'o', '+'};
      return h.type(letters[static_cast<int>(step)]);
    }
    switch (step) {
      case Step::Complaint:
      case Step::ComplaintCut: break;
      case Step::Tilehunt:
        if (h.screenHas("Now, press a key to begin")) {
          player = std::make_unique<tilehunt_test::Player>(h);
          return h.type(' ');
        }
        if (tilehunt_choices == 20) {  // the game was won and its parade went by: leave at the next choice
          step = Step::Sailread;
          return h.type('+');
        }
        if (const int digit = player ? player->rightDigit() : 0; digit != 0) {
          ++tilehunt_choices;
          return h.type(static_cast<uint16_t>('0' + digit));
        }
        break;
      case Step::Sailread:
        if (h.screenHas("Now, press a key to begin")) return h.type(' ');
        if (sailread_words == 26) {  // every word known: the ending ran, and a new game asks again
          step = Step::Parcel;
          return h.type(keys::kEsc);
        }
        ++sailread_words;
        return h.type('+');
      case Step::Parcel: {
        if (h.screenHas("Press any key to start!")) return h.type(' ');
        if (parcel_sent) {
          step = Step::Closing;
          return h.type('+');
        }
        const parcel_test::InfoLines info = parcel_test::infoLines(h);
        if (info.needed > 0 && info.current < info.needed - 1) {
          ++parcel_presses;
          return h.type(' ');
        }
        parcel_sent = true;
        return h.type('g');
      }
      case Step::Closing:
        closing_shown = h.screenHas("press a key when ready");
        step = Step::Done;
        return h.type('x');
      case Step::Done: break;
    }
    ADD_FAILURE() << "a key wait nobody expected at " << h.seconds() << " s: " << h.rowText(1) << " / "
                  << h.rowText(12);
  };

  const ProgramEntry* launcher = findProgram("PLAYDEN");
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(host.run(*launcher), 0);
  EXPECT_EQ(step, Step::Done);
  EXPECT_FALSE(host.stoppedWaitingForKey());
  EXPECT_EQ(host.childCommands(), (std::vector<std::string>{unknown, unknown, "TILEHUNT 1", "SAILREAD 1", "PARCEL1"}));
  ASSERT_EQ(complaint_seconds.size(), 2u);
  EXPECT_NEAR(complaint_seconds[0], 3.0, 0.1) << "the complaint stays 3 s when no key cuts it short";
  EXPECT_LT(complaint_seconds[1], 0.1) << "a key cut the complaint short";
  EXPECT_EQ(tilehunt_choices, 20);
  EXPECT_EQ(sailread_words, 26);
  EXPECT_GT(parcel_presses, 0);
  EXPECT_EQ(parcel_outcome, "Yippee! Hooray!");
  EXPECT_TRUE(closing_shown);
  EXPECT_EQ(menus, 6);
}

// The alphabet caterpillar from its letter: W starts CRAWL1 on the launcher's console, a letter
// grows, '+' at the next question leaves, and the menu comes back.
TEST(Session, TheCaterpillarFromTheMenusWAndBack) {
  HeadlessHost host;
  host.programs = programTable();
  int menus = 0;
  std::string letters_before_leaving;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (menuShows(h)) return h.type(++menus == 1 ? 'w' : '+');
    if (h.screenHas("press a key when ready")) return h.type(' ');
    switch (crawl_test::screenOf(h)) {
      case crawl_test::Screen::Title: return h.type(' ');
      case crawl_test::Screen::Question:
        if (crawl_test::wantedLetter(h) == 'B') return h.type('b');
        letters_before_leaving = crawl_test::lettersShown(h);
        return h.type('+');
      default: ADD_FAILURE() << "a key wait nobody expected: " << h.rowText(22);
    }
  };
  EXPECT_EQ(host.run(*findProgram("PLAYDEN")), 0);
  EXPECT_EQ(host.childCommands(), (std::vector<std::string>{"CRAWL1"}));
  EXPECT_EQ(letters_before_leaving, "AB");
  EXPECT_EQ(menus, 2);
}

// Letter A starts Q1, the letters activity's first edition: its title, a round played through
// with a miss and its hint at the first question, '+' at the round's end, and the menu is back;
// then the closing notice.
TEST(Session, LetterAPlaysARoundOfBigLettersAndPlusBringsTheMenuBack) {
  HeadlessHost host;
  host.programs = programTable();
  enum class Step { Menu, Letters, Back, Done } step = Step::Menu;
  bool title_shown = false;
  int answered = 0, misses = 0;
  std::string score;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (menuShows(h)) {
      if (step == Step::Menu) {
        step = Step::Letters;
        return h.type('a');
      }
      step = Step::Back;
      return h.type('+');
    }
    if (step == Step::Back) {
      step = Step::Done;
      return h.type(' ');  // the closing notice
    }
    switch (letters_test::placeOf(h)) {
      case letters_test::Place::Title:
        title_shown = test_support::findBigText(h, "BIG LETTERS", activity::kTitleScale).found();
        return h.type(' ');
      case letters_test::Place::Question:
        if (answered == 0 && misses < 2) {
          ++misses;
          return h.type('#');
        }
        if (const uint16_t answer = letters_test::answerShown(h, 1); answer != 0) {
          ++answered;
          return h.type(answer);
        }
        return;  // the hint blinks away: the next wait shows it
      case letters_test::Place::RoundEnd: score = h.rowText(22); return h.type('+');
      case letters_test::Place::Other: break;
    }
    ADD_FAILURE() << "a key wait nobody expected at " << h.seconds() << " s: " << h.rowText(1);
  };
  host.stop_when_waiting_for_key = false;  // the hint's blank half passes untyped
  host.time_limit_seconds = 600;
  EXPECT_EQ(host.run(*findProgram("PLAYDEN")), 0);
  EXPECT_EQ(step, Step::Done);
  EXPECT_EQ(host.childCommands(), std::vector<std::string>{"Q1"});
  EXPECT_TRUE(title_shown);
  EXPECT_EQ(answered, 10);
  EXPECT_EQ(score, "   You got 9 of 10 right first time!");
}

}  // namespace
}  // namespace playden
