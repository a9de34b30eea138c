// POND played a thousand rounds by a monkey: right answers, wrong keys of every kind (and so the
// croaking hint), keys hit during the leaps (Esc among them), now and then a quit;
// at every key it waits for, the screen is one of POND's own and the round keeps its rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pond/pond.h"
#include "tests/pond/pond_player.h"
#include "tests/support/soak.h"

namespace playden::pond_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 100;
constexpr int kRoundsPerRun = 11;  // over 1000 rounds, the rare quits aside

struct SoakRun {
  Monkey& monkey;
  int rounds = 0;
  int question = -1;                    // the one the stars say comes now
  std::set<std::pair<int, int>> asked;  // this round's pads and frogs left
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("round " + std::to_string(rounds + 1) + ": " + what);
  }

  void atKeyWait(HeadlessHost& h) {
    if (h.console().clipped_pixels != 0) fault("something was drawn outside the screen");
    switch (screenOf(h)) {
      case Screen::Title: return h.type(monkey.chance(0.02) ? keys::kEsc : monkey.anyKey());
      case Screen::Question: return atQuestion(h);
      case Screen::RoundEnd: return atRoundEnd(h);
      case Screen::Other:
        // Between two blinks of the hint the answer's place is empty; anything else is no screen
        // of POND's.
        if (questionText(h) != "How many frogs are still on the lily pads?") fault("a key wait on a strange screen");
        return;
    }
  }

  void atQuestion(HeadlessHost& h) {
    const std::string marks = stars(h);
    const int now = static_cast<int>(std::count_if(marks.begin(), marks.end(), [](char m) { return m != 'o'; }));
    if (marks.find('?') != std::string::npos) fault("a star is broken: " + marks);
    const int pads = padsShown(h), sitting = frogsSitting(h);
    if (pads < 2 || pads > 9 || sitting > pads) {
      fault(std::to_string(sitting) + " frogs on " + std::to_string(pads) + " pads");
    }
    if (now != question) {  // a new question
      question = now;
      if (!asked.insert({pads, sitting}).second) fault("a question asked twice: " + std::to_string(pads));
    }
    if (monkey.chance(0.0005)) return h.type(monkey.chance(0.5) ? '+' : keys::kEsc);  // a rare quit
    if (monkey.chance(0.6)) return h.type(static_cast<uint16_t>('0' + sitting));
    for (;;) {
      const uint16_t key = monkey.anyKey();
      if (key != '+' && key != keys::kEsc) return h.type(key);
    }
  }

  void atRoundEnd(HeadlessHost& h) {
    const std::string marks = stars(h);
    const auto first_time = std::count(marks.begin(), marks.end(), '*');
    if (std::count(marks.begin(), marks.end(), '.') + first_time != 10) fault("stars at the end: " + marks);
    const std::string score = "You got " + std::to_string(first_time) + " of 10 right first time!";
    if (h.rowText(22).find(score) == std::string::npos) fault("\"" + h.rowText(22) + "\" for " + marks);
    ++rounds;
    asked.clear();
    question = -1;
    h.type(rounds == kRoundsPerRun ? '+' : monkey.anyKey());
  }
};

TEST(PondSoak, AThousandRoundsWithRandomKeysKeepTheRoundsRules) {
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20261214, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    HeadlessHost host({}, seed);
    host.stop_when_waiting_for_key = false;  // the hint blinks while it waits
    host.time_limit_seconds = 24 * 3600;
    SoakRun state{monkey};
    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    // Keys hit while a frog leaps are dropped, the quit keys too.
    host.on_poll = [&](HeadlessHost& h) {
      if (monkey.chance(0.01) && (leapFrameShown(h) != 0 || splashShown(h))) {
        h.type(monkey.chance(0.1) ? keys::kEsc : static_cast<uint16_t>('0' + monkey.below(10)));
      }
    };
    const int status = host.run(kPondProgram);
    tally.addRun("run " + std::to_string(run) + " (seed " + std::to_string(seed) + ")", status, host.unhandledError(),
                 state.rounds, kRoundsPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::pond_test
