// The counting activities from the launcher's menu, in one session on the headless host: S, T, U
// and V each start their level, a question is answered, '+' leaves, and the menu comes back.
#include <gtest/gtest.h>

#include "programs/program_table.h"
#include "tests/counting/counting_player.h"

namespace playden::counting_test {
namespace {

// The launcher's menu is recognised by its spaced-out title on row 3.
bool menuShows(const HeadlessHost& host) { return host.rowText(3) == "               P L A Y D E N"; }

TEST(CountingFromTheMenu, EachLetterStartsItsLevelAndPlusBringsTheMenuBack) {
  // The key each level is started with, and the big title and question text it should show.
  const struct {
    uint16_t letter;
    const char* title;
    const char* question;
  } letters[] = {{'s', "HOW MANY?", "How many?"},
                 {'t', "TAKE AWAY", "How many are left?"},
                 {'u', "ADD THEM UP", "How many together?"},
                 {'v', "ADD THEM UP", "How many together?"}};
  HeadlessHost host;
  host.programs = programTable();
  std::size_t next = 0;
  int menus = 0, answered = 0;
  bool in_child = false, closing = false;
  std::vector<std::string> titles, questions;
  // Typing a letter at the menu starts the next level; once all four have run, '+' leaves.
  // in_child gates the activity's waits so that only waits inside a started level are handled.
  host.on_key_wait = [&](HeadlessHost& h) {
    if (menuShows(h)) {
      ++menus;
      in_child = true;
      return h.type(next < std::size(letters) ? letters[next++].letter : '+');
    }
    // The session's closing prompt, reached after the final '+'.
    if (h.screenHas("press a key when ready")) {
      closing = true;
      return h.type(' ');
    }
    if (!in_child) return;
    switch (screenOf(h)) {
      case Screen::Title:
        titles.push_back(test_support::findBigText(h, letters[next - 1].title, activity::kTitleScale).found()
                             ? letters[next - 1].title
                             : "?");
        return h.type(' ');
      case Screen::Question:
        // answered is incremented once per level, so each level answers its first question. At the
        // second question, answered equals next, and '+' leaves.
        if (answered < static_cast<int>(next)) {
          ++answered;
          // Strips the leading spaces that centre the question on row 22.
          questions.push_back(h.rowText(22).substr(h.rowText(22).find_first_not_of(' ')));
          return h.type(countedDigit(h));
        }
        in_child = false;
        return h.type('+');  // at the second question
      default: ADD_FAILURE() << "a key wait on no screen of the activity"; return h.type(keys::kEsc);
    }
  };
  EXPECT_EQ(host.run(*findProgram("PLAYDEN")), 0);
  // The child command line each letter launched, in the order the letters were typed.
  EXPECT_EQ(host.childCommands(), (std::vector<std::string>{"Y1", "Y2 3", "Y2 2", "Y2 1"}));
  EXPECT_EQ(titles, (std::vector<std::string>{"HOW MANY?", "TAKE AWAY", "ADD THEM UP", "ADD THEM UP"}));
  EXPECT_EQ(questions,
            (std::vector<std::string>{"How many?", "How many are left?", "How many together?", "How many together?"}));
  // One menu before each of the four letters, and a fifth where '+' ends the session.
  EXPECT_EQ(menus, 5);
  EXPECT_TRUE(closing);
}

}  // namespace
}  // namespace playden::counting_test
