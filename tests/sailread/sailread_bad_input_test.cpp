// Every bad input we know, run through the real SAILREAD on the headless host: what the user sees
// is what the bad-input table in docs/behaviour.md says.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/bad_input.h"
#include "tests/sailread/sailread_player.h"

namespace playden::sailread_test {
namespace {

using test_support::Outcome;

TEST(SailreadBadInput, WordFilesEndAsTheTableSays) {
  for (const auto& c : test_support::badWordFiles()) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    c.make(folder, "SAIL1.WRD", 26);
    HeadlessHost host("1");
    host.setDirectory(folder.path());
    alarm(20);  // a reader that blocked or read for ever would stop the test here
    const int status = runSailread(host);
    alarm(0);
    switch (c.outcome) {
      case Outcome::Plays:
        EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
        EXPECT_EQ(host.rowText(15), "     Now, press a key to begin . . .");
        break;
      case Outcome::Missing:
        EXPECT_EQ(status, 1);
        EXPECT_EQ(host.rowText(1), "Word File missing . . . run SAILEDIT");
        break;
      case Outcome::TooShort:
        EXPECT_EQ(status, 1);
        EXPECT_EQ(host.rowText(1), "Error type  62");
        break;
    }
  }
}

TEST(SailreadBadInput, CommandTailsEndAsTheTableSays) {
  WordFolder folder;
  for (int level = 1; level <= 4; ++level) folder.writeWords("SAIL" + std::to_string(level) + ".WRD", levelWords(level));
  for (const auto& c : test_support::badLevels()) {
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    HeadlessHost host(c.tail);
    host.setDirectory(folder.path());
    const int status = runSailread(host);
    if (c.level != 0) {
      EXPECT_EQ(host.rowText(1), "                ZORID  " + std::to_string(c.level));
      EXPECT_TRUE(host.stoppedWaitingForKey()) << "the level plays on";
    } else {
      EXPECT_EQ(host.rowText(1), errorMessage(c.error_code));
      EXPECT_EQ(status, 1);
    }
  }
}

}  // namespace
}  // namespace playden::sailread_test
