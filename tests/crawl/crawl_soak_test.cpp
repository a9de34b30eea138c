// CRAWL1 played a thousand rounds by a monkey: the right letter now and then, any key otherwise,
// keys hit during the crawls and the butterfly's flight, and the rules checked at every wait.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/crawl/crawl_player.h"
#include "tests/support/soak.h"

namespace playden::crawl_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 44;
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
    // The segments grown, the head one place on; or, while the hint blinks, the wanted letter as
    // a ring in the head's cell. A segment once grown stays.
    const std::string shown = lettersShown(h);
    const int n = static_cast<int>(shown.size());
    int grown = n;
    if (n >= 2 && !headAt(h, n) && segmentAt(h, n - 1).mark == Mark::Ring) {
      grown = n - 1;
    } else if (n == 0 || !headAt(h, n)) {
      fault("neither the head nor the hint after \"" + shown + "\"");
    }
    // Back at A: a key hit during the round's end tune started the next round at once.
    if (grown == 1) letters = 1;
    if (grown < letters) fault("the caterpillar lost a segment: " + shown);
    letters = std::clamp(grown, 1, Crawl::kLetters - 1);
    const char wanted = kAlphabet[static_cast<std::size_t>(letters)];
    if (monkey.chance(0.0002)) return h.type(monkey.chance(0.5) ? keys::kEsc : keys::kPlus);  // a rare quit
    if (monkey.chance(0.6)) return h.type(static_cast<uint8_t>(monkey.chance(0.5) ? wanted : wanted - 'A' + 'a'));
    h.type(monkey.anyKey());
  }

  void atRoundEnd(HeadlessHost& h) {
    const std::string marks = marksShown(h);
    const auto right = std::count(marks.begin(), marks.end(), '*') - 1;  // A was given
    if (lettersShown(h) != kAlphabet) fault("the round ended without the whole alphabet: " + lettersShown(h));
    if (h.rowText(22) != "   You got " + std::to_string(right) + " of 25 right first time!" &&
        h.rowText(22) != "    You got " + std::to_string(right) + " of 25 right first time!") {
      fault("the score " + h.rowText(22) + " does not count the filled segments " + marks);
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
