// CRAWL1 played a thousand rounds by a monkey: the right letter now and then, any key otherwise,
// keys hit during the crawls and the butterfly's flight, and the rules checked at every wait.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/crawl/crawl_player.h"
#include "tests/support/soak.h"

namespace playden::crawl_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 46;
constexpr int kRoundsPerRun = 25;  // over 1000 whole rounds in all, the rare quits aside
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct SoakRun {
  Monkey& monkey;
  int rounds = 0;
  int letters = 1;  // segments grown this round; the next question asks for one more
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("round " + std::to_string(rounds + 1) + ": " + what);
  }

  void atKeyWait(HeadlessHost& h) {
    if (h.console().clipped_pixels != 0) fault("something was drawn outside the screen");
    switch (screenOf(h)) {
      case Screen::Title: return h.type(monkey.anyKey());
      case Screen::RoundEnd: return atRoundEnd(h);
      case Screen::Question: return atQuestion(h);
      case Screen::Other: fault("a key wait on a screen not its own: " + h.rowText(22)); return;
    }
  }

  void atQuestion(HeadlessHost& h) {
    // Only what can have changed since the last wait is read: the segment the last answer grew,
    // with the head one place on; or, while the hint blinks, the wanted letter as a ring in the
    // head's cell. The whole caterpillar is read at the round's end.
    if (letters == 0 || (letters > 1 && headAt(h, 1))) letters = 1;  // a new round began
    while (letters < Crawl::kLetters - 1 && headAt(h, letters + 1) &&
           markOf(h, letters, kAlphabet[static_cast<std::size_t>(letters)]) != Mark::None) {
      ++letters;
    }
    const char wanted = kAlphabet[static_cast<std::size_t>(letters)];
    if (!headAt(h, letters) && markOf(h, letters, wanted) != Mark::Ring) {
      fault("neither the head nor the hint at " + std::string(1, wanted));
    }
    if (markOf(h, letters - 1, kAlphabet[static_cast<std::size_t>(letters - 1)]) == Mark::None) {
      fault("the caterpillar lost its segment " + std::string(1, kAlphabet[static_cast<std::size_t>(letters - 1)]));
    }
    if (monkey.chance(0.0002)) return h.type(monkey.chance(0.5) ? keys::kEsc : keys::kPlus);  // a rare quit
    if (monkey.chance(0.6)) return h.type(static_cast<uint8_t>(monkey.chance(0.5) ? wanted : wanted - 'A' + 'a'));
    h.type(monkey.anyKey());
  }

  void atRoundEnd(HeadlessHost& h) {
    // The whole alphabet, each letter filled or a ring; the score counts the filled ones but A.
    int right = -1;
    for (int place = 0; place < Crawl::kLetters; ++place) {
      const Mark mark = markOf(h, place, kAlphabet[static_cast<std::size_t>(place)]);
      if (mark == Mark::None) fault("the round ended without " + kAlphabet.substr(static_cast<std::size_t>(place), 1));
      right += mark == Mark::Filled;
    }
    const std::string score = "You got " + std::to_string(right) + " of 25 right first time!";
    if (h.textAt(22, 1 + (40 - static_cast<int>(score.size())) / 2, static_cast<int>(score.size())) != score) {
      fault("the score " + h.rowText(22) + " does not count the filled segments");
    }
    ++rounds;
    letters = 1;
    if (rounds == kRoundsPerRun) return;  // enough: the run stops here
    h.type(monkey.anyKey());
  }
};

TEST(CrawlSoak, AThousandRoundsWithRandomKeysKeepTheCaterpillarsRules) {
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20261213, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    HeadlessHost host("", seed);
    SoakRun state{monkey};
    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    host.on_poll = [&](HeadlessHost& h) {
      // Keys hit during the crawls, the cocoon and the flight: dropped.
      if (monkey.chance(0.002)) h.type(monkey.chance(0.001) ? keys::kPlus : monkey.anyKey());
    };
    const int status = host.run(kCrawlProgram);
    tally.addRun("run " + std::to_string(run) + " (seed " + std::to_string(seed) + ")", status, host.unhandledError(),
                 state.rounds, kRoundsPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::crawl_test
