// COUNTING's screens against their reference images (tests/golden/counting-*.png): each title, the
// first question of each kind, the counting hint, and a round's end. Each is the screen at the
// key wait where its moment has come.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "services/render.h"
#include "tests/counting/counting_player.h"
#include "tests/support/golden.h"

namespace playden::counting_test {
namespace {

struct Moment {
  Screen screen;
  int misses = 0;  // wrong keys at the first question before the screen is taken
};

// Plays the level, right answers only (after `moment.misses` wrong ones at the first question),
// and renders the screen at the first key wait on `moment.screen`.
std::optional<Frame> screenAt(const LevelCase& level, const Moment& moment) {
  HeadlessHost host(level.tail, 2026);
  host.stop_when_waiting_for_key = false;
  int misses = 0;
  std::optional<Frame> shot;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == moment.screen && misses == moment.misses) {
      shot = renderConsole(h.console());
      throw ProgramEnd{0};
    }
    if (screen != Screen::Question) return h.type(' ');
    const uint16_t right = countedDigit(h);
    if (misses < moment.misses) {
      ++misses;
      return h.type(right == '1' ? '2' : '1');
    }
    h.type(right);
  };
  host.run(level.program());
  return shot;
}

TEST(CountingGolden, Screens) {
  const struct {
    const char* name;
    const LevelCase& level;
    Moment moment;
  } cases[] = {
      {"counting-y1-title", kLevels[0], {Screen::Title}},
      {"counting-add-title", kLevels[1], {Screen::Title}},
      {"counting-take-away-title", kLevels[3], {Screen::Title}},
      {"counting-y1-question", kLevels[0], {Screen::Question}},
      {"counting-add-question", kLevels[2], {Screen::Question}},
      {"counting-take-away-question", kLevels[3], {Screen::Question}},
      {"counting-y1-hint", kLevels[0], {Screen::Question, 2}},
      {"counting-round-end", kLevels[0], {Screen::RoundEnd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Frame> shot = screenAt(c.level, c.moment);
    ASSERT_TRUE(shot.has_value());
    EXPECT_TRUE(test_support::frameMatchesGolden(*shot, c.name));
  }
}

}  // namespace
}  // namespace playden::counting_test
