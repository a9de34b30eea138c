// Every bad input we know, run through the real word games on the headless host: what the user
// sees is what the bad-input table in docs/behaviour.md says. One runner, one row a game.
#include "tests/support/bad_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sailread/sailread.h"
#include "services/host/headless_host.h"
#include "services/word_lists.h"
#include "tests/support/word_folder.h"
#include "tilehunt/tilehunt.h"

namespace playden {
namespace {

using test_support::Outcome;
using test_support::WordFolder;

// What tells the word games apart here.
struct WordGame {
  const ProgramEntry& program;
  const WordListFamily& lists;  // the lists it reads: their files and how many words a file must hold
  int prompt_row;               // the title's last line, asking for a key
  const char* prompt;
  const char* title;    // row 1 of the title, before the level
  const char* missing;  // what a missing word file shows
};

const WordGame kWordGames[] = {
    {kTilehuntProgram, kTileLists, 13, "       Now, press a key to begin . . .", "               Boxes --  ",
     "Word File missing . . . run TILEEDIT"},
    {kSailreadProgram, kSailLists, 15, "     Now, press a key to begin . . .", "                ZORID  ",
     "Word File missing . . . run SAILEDIT"},
};

TEST(WordGamesBadInput, WordFilesEndAsTheTableSays) {
  for (const WordGame& game : kWordGames) {
    for (const auto& c : test_support::badWordFiles()) {
      SCOPED_TRACE(std::string(game.program.name) + ": " + c.what);
      WordFolder folder;
      c.make(folder, wordListFile(game.lists, 1), game.lists.words);
      HeadlessHost host("1");
      host.setDirectory(folder.path());
      alarm(20);  // a reader that blocked or read for ever would stop the test here
      const int status = host.run(game.program);
      alarm(0);
      switch (c.outcome) {
        case Outcome::Plays:
          EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
          EXPECT_EQ(host.rowText(game.prompt_row), game.prompt);
          break;
        case Outcome::Missing:
          EXPECT_EQ(status, 1);
          EXPECT_EQ(host.rowText(1), game.missing);
          break;
        case Outcome::TooShort:
          EXPECT_EQ(status, 1);
          EXPECT_EQ(host.rowText(1), "Error type  62");
          break;
      }
    }
  }
}

TEST(WordGamesBadInput, CommandTailsEndAsTheTableSays) {
  for (const WordGame& game : kWordGames) {
    WordFolder folder;
    for (int level = 1; level <= 4; ++level) {
      std::vector<std::string> words;
      for (int i = 1; i <= game.lists.words; ++i)
        words.push_back("w" + std::to_string(level) + "x" + std::to_string(i));
      folder.writeWords(wordListFile(game.lists, level), words);
    }
    for (const auto& c : test_support::badLevels()) {
      SCOPED_TRACE(std::string(game.program.name) + " tail \"" + c.tail + "\"");
      HeadlessHost host(c.tail);
      host.setDirectory(folder.path());
      const int status = host.run(game.program);
      if (c.level != 0) {
        EXPECT_EQ(host.rowText(1), game.title + std::to_string(c.level));
        EXPECT_TRUE(host.stoppedWaitingForKey()) << "the level plays on";
      } else {
        EXPECT_EQ(host.rowText(1), errorMessage(c.error_code));
        EXPECT_EQ(status, 1);
      }
    }
  }
}

}  // namespace
}  // namespace playden
