// COUNTING played a thousand rounds by a monkey, at every level: random keys at the questions and
// during the animations, and at every key wait the screen is one of the activity's own, its things
// agree with its answer, and nothing is drawn off the screen.
#include <gtest/gtest.h>

#include <set>

#include "tests/counting/counting_player.h"
#include "tests/support/screen.h"
#include "tests/support/soak.h"

namespace playden::counting_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 108;
constexpr int kRoundsPerRun = 10;  // over 1000 whole rounds in all, the rare quits aside

struct SoakRun {
  HeadlessHost& host;
  Monkey& monkey;
  int rounds = 0;
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("round " + std::to_string(rounds + 1) + ": " + what);
  }

  test_support::ScreenUpdates updates;
  Screen screen = Screen::Other;
  uint16_t right = 0;  // at a question, the digit of the things on the screen

  // The screen's rules, looked at once each time it changes (a wrong key changes nothing).
  void look(HeadlessHost& h) {
    if (h.console().clipped_pixels != 0) fault("drawn past the screen's edge");
    screen = screenOf(h);
    if (screen == Screen::Other) fault("a key wait on no screen of the activity: \"" + h.rowText(22) + "\"");
    if (screen != Screen::Title && stars(h).find('?') != std::string::npos) fault("the stars row is spoilt");
    if (screen == Screen::Question) {
      const auto things = thingsOnScreen(h);
      right = static_cast<uint16_t>('0' + things.size());
      std::set<int> kinds;
      for (const auto& t : things) kinds.insert(t.kind);
      if (things.size() > 9 || kinds.size() > 1) fault("more than nine things, or of two kinds");
      // The answer is hidden until the hint, and then it is what the screen shows.
      const char shown = answerShown(h);
      if (shown != ' ' && shown != static_cast<char>(right)) {
        fault(std::string("the answer shown is ") + shown + " with " + std::to_string(things.size()) + " things");
      }
    }
    if (screen == Screen::RoundEnd) {
      const std::string marks = stars(h);
      const auto filled = std::count(marks.begin(), marks.end(), '*');
      if (std::count(marks.begin(), marks.end(), '.') + filled != 10) fault("a star left hollow: " + marks);
      if (h.rowText(22).find("You got " + std::to_string(filled) + " of 10") == std::string::npos) {
        fault("the score is not the filled stars: " + h.rowText(22));
      }
      ++rounds;
    }
  }

  void atKeyWait(HeadlessHost& h) {
    if (updates.changedSinceLastLook(h)) look(h);
    if (screen == Screen::RoundEnd && rounds == kRoundsPerRun) return h.type('+');
    if (monkey.chance(0.0002)) return h.type(monkey.chance(0.5) ? keys::kEsc : keys::kPlus);  // a rare quit
    if (screen == Screen::Question && monkey.chance(0.4)) return h.type(right);
    h.type(monkey.anyKey());
  }
};

TEST(CountingSoak, AThousandRoundsWithRandomKeysKeepTheActivitysRules) {
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20261213, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    const LevelCase& level = kLevels[static_cast<std::size_t>(run) % std::size(kLevels)];
    HeadlessHost host(level.tail, seed);
    SoakRun state{host, monkey};
    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    host.on_poll = [&](HeadlessHost& h) {
      // Keys hit during the animations and sounds: dropped before every question.
      if (monkey.chance(0.002)) h.type(monkey.anyKey());
    };
    const int status = host.run(level.program());
    tally.addRun("run " + std::to_string(run) + " (seed " + std::to_string(seed) + ", " + level.command + ")", status,
                 host.unhandledError(), state.rounds, kRoundsPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::counting_test
