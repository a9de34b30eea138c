// The letters activity played a thousand rounds by a monkey, the six editions in turn: random keys
// mostly, the right answer now and then (so rounds end, with misses and hints among them), and at
// every key it waits for, the screen one of its own: the title, a question under its stars, or a
// round's end; nothing drawn off the screen, and no round longer than it can be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/keys.h"
#include "tests/letters/letters_player.h"
#include "tests/support/soak.h"

namespace playden::letters_test {
namespace {

using test_support::Monkey;

constexpr int kRuns = 60;               // ten runs of each edition
constexpr int kRoundsPerRun = 17;       // 1020 rounds in all
constexpr double kLongestRoundS = 600;  // far more than ten questions with every hint take

TEST(LettersSoak, AThousandRoundsOfRandomKeysStayOnTheActivitysOwnScreens) {
  test_support::SoakTally tally;
  const test_support::SoakResult result = test_support::soak(kRuns, 2026, [&](int run, uint32_t seed) {
    const int edition = 1 + run % 6;
    HeadlessHost host({}, seed);
    host.time_limit_seconds = kLongestRoundS * kRoundsPerRun;
    Monkey monkey(seed);
    int rounds = 0;
    uint16_t answer = 0;
    double round_began_s = 0;
    std::vector<std::string> faults;
    const auto fault = [&](const std::string& what) {
      if (faults.size() < 10) faults.push_back("round " + std::to_string(rounds + 1) + ": " + what);
    };
    host.on_key_wait = [&](HeadlessHost& h) {
      if (h.console().clipped_pixels != 0) fault("something was drawn outside the screen");
      switch (placeOf(h)) {
        case Place::Title: answer = 0; return h.type(monkey.chance(0.5) ? keys::kSpace : monkey.anyKey());
        case Place::RoundEnd:
          if (h.seconds() - round_began_s > kLongestRoundS) fault("a round took too long");
          round_began_s = h.seconds();
          answer = 0;
          if (++rounds == kRoundsPerRun) return h.type(monkey.chance(0.5) ? keys::kPlus : keys::kEsc);
          return h.type(monkey.anyKey() == keys::kPlus ? keys::kSpace : monkey.anyKey());
        case Place::Question: {
          if (h.pixel(activity::kScreenWidthPx / 2 - 73, 0) != activity::kWhite) fault("no stars on row 1");
          // The answer is read off the screen at the first wait for it, before any hint: a hint
          // shows the letter in its place, and then a spelt word seems to want its next letter.
          if (answer == 0) answer = answerShown(h, edition);
          uint16_t key = monkey.anyKey();
          while (key == keys::kPlus || key == keys::kEsc) key = monkey.anyKey();
          if (answer != 0 && monkey.chance(0.4)) key = answer;
          if (answer != 0 && activity::keyAnswers(key, answer)) answer = 0;  // the next one is read afresh
          return h.type(key);
        }
        case Place::Other: return fault("waits for a key on a screen of no activity's");
      }
    };
    const int status = runLetters(host, edition);
    tally.addRun("Q" + std::to_string(edition) + " run " + std::to_string(run), status, host.unhandledError(), rounds,
                 kRoundsPerRun, faults);
  });
  test_support::expectSoakHeld(result, tally, kRuns * kRoundsPerRun);
}

}  // namespace
}  // namespace playden::letters_test
