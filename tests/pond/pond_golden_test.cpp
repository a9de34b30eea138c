// POND's screens against their reference images (tests/golden/pond-*.png): the title, a question,
// a frog high in its leap, the splash, a frog blinking as it croaks, and the round's end. Each is
// the screen at the first polling point where its moment has come, in one round that misses
// twice until the frogs have croaked and answers right after that.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "pond/pond.h"
#include "services/render.h"
#include "tests/pond/pond_player.h"
#include "tests/support/golden.h"

namespace playden::pond_test {
namespace {

TEST(PondGolden, TitleQuestionLeapSplashCroakAndRoundEnd) {
  HeadlessHost host({}, 5);
  host.stop_when_waiting_for_key = false;
  host.time_limit_seconds = 600;
  std::map<std::string, Frame> shots;
  const auto shoot = [&](const HeadlessHost& h, const std::string& name) {
    if (!shots.count(name)) shots.emplace(name, renderConsole(h.console()));
  };
  int left = -1, misses = 0;
  bool croaked = false;
  host.on_poll = [&](HeadlessHost& h) {
    if (leapFrameShown(h) == 2) shoot(h, "pond-leap");
    if (splashShown(h)) shoot(h, "pond-splash");
    if (misses == 2 && !croaked && left > 1 && frogsSitting(h) == left - 1) {
      shoot(h, "pond-croak");
      croaked = true;
    }
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: shoot(h, "pond-title"); return h.type(' ');
      case Screen::RoundEnd: shoot(h, "pond-round-end"); return h.type('+');
      case Screen::Other: return;
      case Screen::Question: break;
    }
    if (misses == 0) {
      shoot(h, "pond-question");
      left = frogsSitting(h);
    }
    if (!croaked && misses < 2) {
      ++misses;
      return h.type(static_cast<uint16_t>('0' + (left + misses) % 10));
    }
    if (answerShown(h) == ' ' && misses == 2) return;  // the hint blinks: press it when shown
    misses = 0;
    h.type(static_cast<uint16_t>('0' + frogsSitting(h)));
  };
  EXPECT_EQ(host.run(kPondProgram), 0);
  for (const char* name : {"pond-title", "pond-question", "pond-leap", "pond-splash", "pond-croak", "pond-round-end"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(shots.count(name));
    EXPECT_TRUE(test_support::frameMatchesGolden(shots.at(name), name));
  }
}

}  // namespace
}  // namespace playden::pond_test
