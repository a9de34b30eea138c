// RACER's screens against their reference images (tests/golden/racer-*.png): the title, a race
// under way, a race won and a race lost.
#include <gtest/gtest.h>

#include "tests/racer/racer_player.h"
#include "tests/support/golden.h"

namespace playden::racer_test {
namespace {

enum class Shot { Title, UnderWay, Won, Lost };

// Plays the first race from the title (seed 7) to the moment of `shot` and compares the screen.
::testing::AssertionResult screenAt(Shot shot, const char* golden) {
  HeadlessHost host({}, 7);
  host.stop_when_waiting_for_key = false;
  bool taken = false;
  ::testing::AssertionResult result = ::testing::AssertionFailure() << "the moment never came";
  auto take = [&](HeadlessHost& h) {
    result = test_support::screenMatchesGolden(h, golden);
    taken = true;
    throw ProgramEnd{0};
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (placeOf(h)) {
      case Place::Title:
        if (shot == Shot::Title) take(h);
        return h.type(' ');
      case Place::Race:
        // Under way: the blue car two steps on, the child's four; won: every sign answered once
        // the blue car has gone two steps; lost: nothing answered.
        if (shot == Shot::Lost || blueStep(h) < 2) return;
        if (shot == Shot::UnderWay && childStep(h) == 4) take(h);
        return h.type(static_cast<uint16_t>(signShown(h)));
      case Place::End:
        if (shot == Shot::Won || shot == Shot::Lost) take(h);
        return;
      case Place::Elsewhere: return;
    }
  };
  runRacer(host);
  if (!taken) return ::testing::AssertionFailure() << "the moment never came";
  return result;
}

TEST(RacerGolden, Title) { EXPECT_TRUE(screenAt(Shot::Title, "racer-title")); }
TEST(RacerGolden, ARaceUnderWay) { EXPECT_TRUE(screenAt(Shot::UnderWay, "racer-race")); }
TEST(RacerGolden, ARaceWon) { EXPECT_TRUE(screenAt(Shot::Won, "racer-won")); }
TEST(RacerGolden, ARaceLost) { EXPECT_TRUE(screenAt(Shot::Lost, "racer-lost")); }

}  // namespace
}  // namespace playden::racer_test
