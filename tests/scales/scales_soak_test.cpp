// SCALES played a thousand rounds by a monkey: mostly the right answer, often a wrong key or any
// key a child might hit, now and then a tap, during the animations too; at every key wait the
// screen is one of the program's own, the balance level with a question a round may deal, and the
// stars match the answers given.
#include <gtest/gtest.h>

#include "tests/scales/scales_player.h"
#include "tests/support/soak.h"

namespace playden::scales_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 100;
constexpr int kRoundsPerRun = 10;

struct SoakRun {
  Monkey& monkey;
  int rounds = 0;
  int question = -1;  // the question waiting, from 0
  std::optional<Question> asked;
  std::string expected_stars = "oooooooooo";
  bool missed = false;
  std::vector<std::string> faults;

  void fault(const std::string& what) {
    if (faults.size() < 10) faults.push_back("round " + std::to_string(rounds + 1) + ": " + what);
  }

  void atKeyWait(HeadlessHost& h) {
    if (h.console().clipped_pixels != 0) fault("something was drawn outside the screen");
    switch (screenOf(h)) {
      case Screen::Title: return h.type(monkey.chance(0.02) ? keys::kEsc : monkey.anyKey());
      case Screen::RoundEnd:
        if (question >= 0) expected_stars[static_cast<std::size_t>(question)] = missed ? '.' : '*';
        if (stars(h) != expected_stars) fault("the stars at the end are " + stars(h) + ", not " + expected_stars);
        ++rounds;
        question = -1;
        expected_stars = "oooooooooo";
        if (rounds == kRoundsPerRun) return;  // enough: the run stops here
        return h.type(monkey.anyKey());
      case Screen::Question: return inQuestion(h);
      case Screen::Other: return fault("waits for a key on a screen of no kind");
    }
  }

  void inQuestion(HeadlessHost& h) {
    const int now = static_cast<int>(stars(h).find('o'));
    if (now != question) {  // a new question: the one before it was answered
      if (question >= 0) expected_stars[static_cast<std::size_t>(question)] = missed ? '.' : '*';
      if (stars(h) != expected_stars) fault("stars " + stars(h) + ", not " + expected_stars);
      question = now;
      missed = false;
      asked = questionShown(h);
      if (!asked) return fault("no question on the balance");
      if (beamTilt(h) != 0) fault("the beam is not level while a question waits");
      const bool numbered = question >= scales::kEqualQuestions;
      const std::size_t most = numbered ? 3 : 9;
      if (asked->numbered != numbered) fault("blocks of the wrong kind at question " + std::to_string(question + 1));
      for (const auto* pan : {&asked->left, &asked->right}) {
        if (pan->size() > most) fault("too many blocks in a pan");
        for (const int w : *pan) {
          if (w < 1 || w > 9) fault("a block weighs " + std::to_string(w));
        }
      }
    }
    if (!asked) return;
    if (monkey.chance(0.0005)) return h.type(monkey.chance(0.5) ? '+' : keys::kEsc);  // a rare quit
    const uint16_t right = keyFor(asked->heavier());
    if (monkey.chance(0.3)) {
      const uint16_t key = monkey.chance(0.5) ? monkey.anyKey() : keyFor(static_cast<Side>(monkey.below(3)));
      const bool answers = key == right || (key == keys::kSpace && asked->heavier() == Side::Same);
      if (!answers) missed = true;
      return h.type(key);
    }
    if (monkey.chance(0.1)) {  // a tap on the answer's word
      const scales::Word word = scales::wordOf(asked->heavier());
      if (!h.tap((scales::kChoicesColumn - 1 + word.offset) * 8 + 2, (scales::kChoicesRow - 1) * 8 + 2)) {
        fault("no tap on the answer's word");
      }
      return;
    }
    h.type(right);
  }
};

TEST(ScalesSoak, AThousandRoundsWithRandomKeysKeepTheRoundsRules) {
  test_support::SoakTally tally;
  const auto result = test_support::soak(kRuns, 20260611, [&](int run, uint32_t seed) {
    Monkey monkey(seed);
    HeadlessHost host({}, seed);
    host.stop_when_waiting_for_key = false;  // the hint blinks between keys
    host.time_limit_seconds = 1e5;
    SoakRun soak{monkey};
    host.on_key_wait = [&](HeadlessHost& h) {
      if (soak.rounds < kRoundsPerRun) soak.atKeyWait(h);
      if (soak.rounds == kRoundsPerRun) throw ProgramEnd{-1};
    };
    const int status = host.run(kScalesProgram);
    tally.addRun("run " + std::to_string(run), status, host.unhandledError(), soak.rounds, kRoundsPerRun, soak.faults);
  });
  test_support::expectSoakHeld(result, tally, kRuns * kRoundsPerRun * 9 / 10);
}

}  // namespace
}  // namespace playden::scales_test
