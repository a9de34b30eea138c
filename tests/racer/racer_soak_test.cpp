// RACER played a thousand races by a monkey: right keys, random keys, keys in the middle of the
// cars' moves, and long waits that let the blue car win, with the race's rules checked at every
// key wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/racer/racer_player.h"
#include "tests/support/soak.h"

namespace playden::racer_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 50;
constexpr int kRacesPerRun = 22;  // over 1000 whole races in all, the rare quits aside

struct SoakRun {
  HeadlessHost& host;
  Monkey& monkey;
  int races = 0;
  bool at_end = false;  // the race's end is on the screen, counted once
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("race " + std::to_string(races + 1) + ": " + what);
  }

  void atKeyWait(HeadlessHost& h) {
    if (h.console().clipped_pixels != 0) fault("something was drawn outside the screen");
    switch (placeOf(h)) {
      case Place::Title:
        if (monkey.chance(0.002)) return h.type(keys::kEsc);
        return h.type(monkey.anyKey());
      case Place::Race: return race(h);
      case Place::End: return end(h);
      case Place::Elsewhere: fault("a key wait on a screen that is not the race's: " + h.rowText(22)); return;
    }
  }

  void race(HeadlessHost& h) {
    at_end = false;
    const int child = childStep(h), blue = blueStep(h);
    if (child < 0 || child >= Racer::kSteps || blue < 0 || blue >= Racer::kSteps) {
      fault("the cars stand at steps " + std::to_string(child) + " and " + std::to_string(blue));
    }
    const char sign = signShown(h);
    const bool letter = sign >= 'A' && sign <= 'Z', digit = sign >= '0' && sign <= '9';
    if (sign != ' ' && (child < Racer::kLetterSigns ? !letter : !digit)) {
      fault(std::string("the sign at step ") + std::to_string(child) + " shows '" + sign + "'");
    }
    if (monkey.chance(0.0001)) return h.type(monkey.chance(0.5) ? keys::kEsc : keys::kPlus);  // a rare quit
    if (monkey.chance(0.15)) return;  // no key: the blue car may step, or the hint blink
    if (sign != ' ' && monkey.chance(0.7)) return h.type(static_cast<uint16_t>(sign));
    h.type(monkey.anyKey());
  }

  void end(HeadlessHost& h) {
    if (!at_end) {
      at_end = true;
      const std::string words = endShown(h);
      const bool won = childStep(h) == Racer::kSteps, lost = blueStep(h) == Racer::kSteps;
      if (!(won && words == std::string(Racer::kChildWins)) && !(lost && words == std::string(Racer::kBlueWins))) {
        fault("the race ended with \"" + words + "\", the cars at " + std::to_string(childStep(h)) + " and " +
              std::to_string(blueStep(h)));
      }
      ++races;
    }
    if (races == kRacesPerRun) return;  // enough: the run stops here
    if (monkey.chance(0.001)) return h.type(keys::kPlus);
    h.type(monkey.anyKey());
  }
};

TEST(RacerSoak, AThousandRacesWithRandomKeysKeepTheRacesRules) {
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20261213, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    HeadlessHost host({}, seed);
    host.stop_when_waiting_for_key = false;
    host.time_limit_seconds = 1e7;
    SoakRun state{host, monkey};
    host.on_key_wait = [&](HeadlessHost& h) {
      state.atKeyWait(h);
      if (state.races == kRacesPerRun) throw ProgramEnd{0};
    };
    host.on_poll = [&](HeadlessHost& h) {
      // Keys hit while a car moves or a sound plays.
      if (monkey.chance(0.01)) h.type(monkey.anyKey());
    };
    const int status = runRacer(host);
    tally.addRun("run " + std::to_string(run) + " (seed " + std::to_string(seed) + ")", status, host.unhandledError(),
                 state.races, kRacesPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 1000);
}

}  // namespace
}  // namespace playden::racer_test
