// The parcel game played a thousand turns in each edition by a monkey: power that is right, too
// little or too much (up to the cap), other keys between the presses and during the animations,
// the chooser walked any distance, and the game's rules checked at every key it waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "services/keys.h"
#include "tests/parcel/parcel_player.h"
#include "tests/support/soak.h"

namespace playden::parcel_test {
namespace {

using test_support::Monkey;

constexpr int kRunsPerEdition = 25;
constexpr int kTurnsPerRun = 42;  // over 1000 turns an edition, the rare quits aside

// A key that is none of the game's own: not space, g, G, '+' or Esc.
uint16_t otherKey(Monkey& monkey) {
  for (;;) {
    const uint16_t key = monkey.anyKey();
    if (key != ' ' && key != 'g' && key != 'G' && key != '+' && key != keys::kEsc) return key;
  }
}

struct SoakRun {
  HeadlessHost& host;
  Monkey& monkey;
  const Tables& tables;
  const ParcelEdition& edition;

  int turns = 0;         // turns whose outcome has been checked
  int presses = 0;       // spaces this turn
  int target = -1;       // spaces this turn before "G"; -1 until chosen
  bool sent = false;     // "G" typed this turn
  std::string expected;  // the outcome the power sent should give
  std::string seen;      // the outcome message shown since the send
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("turn " + std::to_string(turns + 1) + ": " + what);
  }

  int neededFor(const State& s) const { return ((220 - s.x) + std::abs(31 - s.y)) / edition.distance_divisor; }

  void atKeyWait(HeadlessHost& h) {
    switch (placeOf(h)) {
      case Place::Title: return h.type(monkey.chance(0.2) ? keys::kEsc : monkey.anyKey());
      case Place::Chooser:
        if (monkey.chance(0.1)) return h.type(monkey.chance(0.5) ? '+' : keys::kEsc);  // ignored here
        return h.type(monkey.chance(0.85) ? ' ' : (monkey.chance(0.5) ? 'g' : 'G'));
      case Place::MainLoop: return inTurn(h);
      case Place::Elsewhere: return fault("waits for a key on an unknown screen");
    }
  }

  void inTurn(HeadlessHost& h) {
    if (h.console().clipped_pixels != 0) fault("something was drawn outside the screen");
    if (sent) endOfTurn(h);
    if (turns == kTurnsPerRun) return;  // enough: the run stops here

    const InfoLines info = infoLines(h);
    const auto state = std::find_if(tables.states.begin(), tables.states.end(),
                                    [&](const State& s) { return s.name == info.destination; });
    if (state == tables.states.end()) return fault("the destination is no state: " + info.destination);
    const int needed = neededFor(*state), cap_presses = (needed + 20 + edition.count_step - 1) / edition.count_step;
    if (info.needed != needed) fault(info.destination + " needs " + std::to_string(info.needed));
    const int current = std::min(presses, cap_presses) * edition.count_step;
    if (info.current != current) {
      fault("power " + std::to_string(info.current) + " after " + std::to_string(presses) + " presses");
    }
    if (info.current > needed + 20 + edition.count_step - 1) fault("power past its cap");
    if (h.textAt(22, 2, static_cast<int>(kHelpLine.size())) != kHelpLine) fault("the help line is wrong");

    if (target < 0) target = chooseTarget(needed, cap_presses);
    if (monkey.chance(0.05)) return h.type(otherKey(monkey));
    if (monkey.chance(0.00005)) return h.type(monkey.chance(0.5) ? '+' : keys::kEsc);  // a rare quit
    if (presses < target) {
      ++presses;
      return h.type(' ');
    }
    const int difference = needed - current;
    expected = difference < -edition.tolerance  ? "Oh No! Too Much!"
               : difference > edition.tolerance ? "Oops! Not Enough!"
                                                : "Yippee! Hooray!";
    sent = true;
    seen.clear();
    h.type(monkey.chance(0.5) ? 'g' : 'G');
  }

  // Spaces for this turn: mostly close, sometimes far under or over, sometimes past the cap.
  int chooseTarget(int needed, int cap_presses) {
    const int close = needed / edition.count_step + monkey.below(2);
    const int pick = monkey.below(10);
    if (pick < 4) return close;
    if (pick < 6) return close - 1 - monkey.below(close);  // too little, down to none at all
    if (pick < 9) return close + 1 + monkey.below(5);
    return cap_presses + monkey.below(10);
  }

  void endOfTurn(HeadlessHost& h) {
    if (seen != expected) fault("sent for \"" + expected + "\" but showed \"" + seen + "\"");
    if (const std::string wrong = restFault(h, tables); !wrong.empty()) fault(wrong);
    ++turns;
    presses = 0;
    target = -1;
    sent = false;
  }
};

TEST(ParcelSoak, AThousandTurnsOfEachEditionWithRandomKeysKeepTheGamesRules) {
  const Tables tables = builtinTables();
  test_support::SoakTally tally;
  const auto result = test_support::soak(4 * kRunsPerEdition, 20261213, [&](int run, uint32_t seed) {
    const int edition = 1 + run % 4;
    Monkey monkey(seed);
    HeadlessHost host({}, seed);
    SoakRun state{host, monkey, tables, kParcelEditions[edition - 1]};
    host.on_key_wait = [&](HeadlessHost& h) { state.atKeyWait(h); };
    host.on_poll = [&](HeadlessHost& h) {
      if (!state.sent) return;
      if (state.seen.empty()) state.seen = outcomeShown(h);
      // Keys hit while the outcome shows: dropped when the next turn is set up.
      if (!state.seen.empty() && monkey.chance(0.001) && !outcomeShown(h).empty()) {
        h.type(monkey.chance(0.3) ? ' ' : otherKey(monkey));
      }
    };
    const int status = runParcel(host, edition);
    tally.addRun(
        "run " + std::to_string(run) + " (seed " + std::to_string(seed) + ", edition " + std::to_string(edition) + ")",
        status, host.unhandledError(), state.turns, kTurnsPerRun, state.faults);
  });
  test_support::expectSoakHeld(result, tally, 4 * 1000);
}

}  // namespace
}  // namespace playden::parcel_test
