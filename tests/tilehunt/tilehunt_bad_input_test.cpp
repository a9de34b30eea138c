// Every bad input we know, run through the real TILEHUNT on the headless host: what the user sees
// is what the bad-input table in docs/behaviour.md says.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/bad_input.h"
#include "tests/tilehunt/tilehunt_player.h"

namespace playden::tilehunt_test {
namespace {

using test_support::Outcome;

TEST(TilehuntBadInput, WordFilesEndAsTheTableSays) {
  for (const auto& c : test_support::badWordFiles()) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    c.make(folder, "TILE1.WRD", 20);
    HeadlessHost host("1");
    host.setDirectory(folder.path());
    alarm(20);  // a reader that blocked or read for ever would stop the test here
    const int status = runTilehunt(host);
    alarm(0);
    switch (c.outcome) {
      case Outcome::Plays:
        EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
        EXPECT_EQ(host.rowText(13), "       Now, press a key to begin . . .");
        break;
      case Outcome::Missing:
        EXPECT_EQ(status, 1);
        EXPECT_EQ(host.rowText(1), "Word File missing . . . run TILEEDIT");
        break;
      case Outcome::TooShort:
        EXPECT_EQ(status, 1);
        EXPECT_EQ(host.rowText(1), "Error type  62");
        break;
    }
  }
}

TEST(TilehuntBadInput, CommandTailsEndAsTheTableSays) {
  WordFolder folder;
  for (int level = 1; level <= 4; ++level) folder.writeWords("TILE" + std::to_string(level) + ".WRD", levelWords(level));
  for (const auto& c : test_support::badLevels()) {
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    HeadlessHost host(c.tail);
    host.setDirectory(folder.path());
    const int status = runTilehunt(host);
    if (c.level != 0) {
      EXPECT_EQ(host.rowText(1), "               Boxes --  " + std::to_string(c.level));
      EXPECT_TRUE(host.stoppedWaitingForKey()) << "the level plays on";
    } else {
      EXPECT_EQ(host.rowText(1), errorMessage(c.error_code));
      EXPECT_EQ(status, 1);
    }
  }
}

}  // namespace
}  // namespace playden::tilehunt_test
