// COUNTING on the headless host, in virtual time: the questions a round deals, rounds played by
// counting what the screen shows, the counting hint after two misses, leaving with '+' or Esc,
// and Y2's level from its command tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "services/errors.h"
#include "services/random.h"
#include "tests/counting/counting_player.h"

namespace playden::counting_test {
namespace {

// Nine strictly rising frequencies, the n-th sounded for the n-th thing that appears or is
// counted, so a question of up to nine things never runs out of tones.
constexpr int kStepHz[] = {220, 247, 277, 294, 330, 370, 415, 440, 494};  // a thing appears or is counted

// A speaker event counts as a step tone when it lies within 2 Hz of any entry, so 276 Hz matches
// 277 while 280 Hz matches none.
bool isStepTone(const SpeakerEvent& event) {
  return std::any_of(std::begin(kStepHz), std::end(kStepHz),
                     [&](int hz) { return std::abs(static_cast<int>(event.freq_hz) - hz) <= 2; });
}

// --- The questions a round deals ---------------------------------------------------------------

TEST(CountingRound, EachLevelDealsTenDifferentQuestionsWithinItsBounds) {
  // For each level, 300 seeded rounds are dealt and every answer they give is pooled, so the final
  // set check covers the level as a whole rather than one round.
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.command);
    const CountingLevel& level = c.row();
    std::set<int> answers_seen;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      Random random;
      random.seed(seed);
      // Reseeding a fresh Random for each seed makes each dealt round reproducible from its seed
      // alone.
      const CountingRound round = dealRound(level, [&] { return random.next(); });
      for (std::size_t n = 0; n < round.size(); ++n) {
        const CountingQuestion& q = round[n];
        SCOPED_TRACE("seed " + std::to_string(seed) + " question " + std::to_string(n));
        const int answer = q.answer(level.kind);
        answers_seen.insert(answer);
        EXPECT_GE(q.first, 1);
        switch (level.kind) {
          case CountingKind::HowMany:
            EXPECT_LE(q.first, 9);
            EXPECT_EQ(q.second, 0);
            break;
          case CountingKind::AddUp:
            EXPECT_GE(q.second, 1);
            EXPECT_LE(answer, level.largest);
            break;
          case CountingKind::TakeAway:
            EXPECT_LE(q.first, level.largest);
            EXPECT_GE(q.second, 1) << "something always leaves";
            EXPECT_GE(answer, 0);
            break;
        }
        // Each question is compared with every earlier one in its round. HOW MANY compares whole
        // questions, so the same count with other things passes, while the sums compare the pair,
        // so 2+3 and 3+2 both pass.
        for (std::size_t m = 0; m < n; ++m) {
          if (level.kind == CountingKind::HowMany) {
            EXPECT_FALSE(round[m] == q) << "the same count of the same things twice";
          } else {
            EXPECT_FALSE(round[m].first == q.first && round[m].second == q.second) << "the same sum twice";
          }
        }
        // Neighbouring questions must differ in both their things and their answer.
        if (n > 0) {
          EXPECT_NE(round[n - 1].thing, q.thing) << "the same things twice running";
          EXPECT_NE(round[n - 1].answer(level.kind), answer) << "the same answer twice running";
        }
      }
    }
    // Every answer the level allows comes up, and only those.
    std::set<int> allowed;
    // AddUp starts at 2 because each group holds at least one thing (1+1). TakeAway ends at
    // largest-1 because at most largest stand and at least one leaves: with largest 9 its answers
    // run 0 to 8.
    const int lowest = level.kind == CountingKind::TakeAway ? 0 : level.kind == CountingKind::AddUp ? 2 : 1;
    const int highest = level.kind == CountingKind::TakeAway ? level.largest - 1 : level.largest;
    for (int a = lowest; a <= highest; ++a) allowed.insert(a);
    // Set equality proves both that every allowed answer came up within the 300 seeds and that
    // nothing outside the range did.
    EXPECT_EQ(answers_seen, allowed);
  }
}

// One Random runs on across all 50 rounds, so each round is drawn further along the same sequence.
// Ten questions with counts from 1 to 9 give a set of 9 only when every count is asked.
TEST(CountingRound, HowManyAsksEveryCountFromOneToNineInARound) {
  Random random;
  random.seed(5);
  for (int round_number = 0; round_number < 50; ++round_number) {
    std::set<int> counts;
    for (const CountingQuestion& q : dealRound(kCountingLevels[0], [&] { return random.next(); }))
      counts.insert(q.first);
    EXPECT_EQ(counts.size(), 9u);
  }
}

// --- Rounds played -----------------------------------------------------------------------------

// What one question showed, as a child counting the screen saw it.
struct QuestionSeen {
  int counted = 0;              // things on the screen when the question asked
  int most = 0;                 // the most things on the screen at once during it
  int left_group = 0;           // ADD THEM UP: things left of the "+"
  int kinds = 0;                // kinds of things among them
  std::vector<int> step_tones;  // the rising tones as things appeared
};

// Each question is answered with the digit of the things counted on the screen, so all ten stars
// must end filled.
TEST(CountingGame, ARoundAnsweredRightShowsTheThingsOneAtATimeAndFillsEveryStar) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.command);
    const CountingLevel& level = c.row();
    HeadlessHost host(c.tail, 11);
    std::vector<QuestionSeen> seen;
    QuestionSeen now;
    std::size_t events_seen = 0;
    std::string title, end_stars, score;
    // While no screen is recognised the things are appearing or leaving, and the peak count over
    // those polls becomes most; for TAKE AWAY it exceeds the count left standing.
    host.on_poll = [&](HeadlessHost& h) {
      // Between the question area's clearing and the question on row 22: the things coming and going.
      if (screenOf(h) != Screen::Other) return;
      now.most = std::max(now.most, static_cast<int>(thingsOnScreen(h).size()));
    };
    host.on_key_wait = [&](HeadlessHost& h) {
      const auto& events = h.speakerEvents();
      // events_seen persists across waits, so each speaker event is filed once, under the question
      // still being built.
      for (; events_seen < events.size(); ++events_seen) {
        if (isStepTone(events[events_seen])) now.step_tones.push_back(events[events_seen].freq_hz);
      }
      switch (screenOf(h)) {
        case Screen::Title:
          title = test_support::findBigText(h, std::string(level.title), activity::kTitleScale).found()
                      ? std::string(level.title)
                      : "?";
          return h.type(' ');
        case Screen::Question: {
          const auto things = thingsOnScreen(h);
          now.counted = static_cast<int>(things.size());
          std::set<int> kinds;
          for (const auto& t : things) {
            kinds.insert(t.kind);
            // Things standing left of the '+' column form ADD THEM UP's first group.
            if (t.x < kPlusX) ++now.left_group;
          }
          now.kinds = static_cast<int>(kinds.size());
          // The question is centred, so leading spaces are stripped before comparing.
          EXPECT_EQ(h.rowText(22).substr(h.rowText(22).find_first_not_of(' ')), level.question);
          EXPECT_EQ(answerShown(h), ' ') << "the answer is not given away";
          // The big '+' must appear exactly when the level adds.
          EXPECT_EQ(test_support::bigCharAt(h, kPlusX, kPlusY, kScale) == '+', level.kind == CountingKind::AddUp);
          // The snapshot is stored and reset before answering, so the next question's tones and
          // peak start from zero.
          seen.push_back(now);
          now = {};
          return h.type(countedDigit(h));
        }
        case Screen::RoundEnd:
          end_stars = stars(h);
          score = h.rowText(22);
          EXPECT_EQ(h.rowText(24), "Press a key to play again, or + to stop");
          return h.type('+');
        case Screen::Other: ADD_FAILURE() << "a key wait on no screen of the activity"; return h.type(keys::kEsc);
      }
    };
    EXPECT_EQ(host.run(c.program()), 0) << host.unhandledError();
    EXPECT_EQ(title, level.title);
    EXPECT_EQ(end_stars, "**********");
    EXPECT_EQ(score, "   You got 10 of 10 right first time!");
    EXPECT_EQ(host.console().clipped_pixels, 0u) << "a thing that left was drawn past the screen's edge";
    ASSERT_EQ(seen.size(), 10u);
    for (std::size_t n = 0; n < seen.size(); ++n) {
      SCOPED_TRACE("question " + std::to_string(n + 1));
      const QuestionSeen& q = seen[n];
      // One tone a step higher for each thing as it came.
      EXPECT_EQ(static_cast<int>(q.step_tones.size()), q.most);
      EXPECT_EQ(std::adjacent_find(q.step_tones.begin(), q.step_tones.end(), std::greater_equal<>()),
                q.step_tones.end());
      EXPECT_LE(q.kinds, 1) << "one kind of thing a question";
      switch (level.kind) {
        case CountingKind::HowMany:
          EXPECT_GE(q.counted, 1);
          EXPECT_EQ(q.most, q.counted);
          break;
        case CountingKind::AddUp:
          EXPECT_GE(q.left_group, 1);
          EXPECT_GE(q.counted - q.left_group, 1);
          EXPECT_LE(q.counted, level.largest);
          EXPECT_EQ(q.most, q.counted);
          break;
        // TAKE AWAY only needs fewer things at the question than at the peak.
        case CountingKind::TakeAway: EXPECT_GT(q.most, q.counted) << "some of the group left"; break;
      }
    }
  }
}

TEST(CountingGame, AfterTwoMissesTheThingsAreCountedThenTheAnswerBlinksUntilPressed) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.command);
    HeadlessHost host(c.tail, 3);
    // Time limit 600 gives the virtual clock room for ten hints' worth of unanswered blinking
    // waits.
    host.stop_when_waiting_for_key = false;  // the hint's blinking waits let time pass untyped
    host.time_limit_seconds = 600;
    int misses = 0, hints = 0, blink_waits = 0;
    std::vector<char> shown;
    std::string end_stars, score;
    host.on_key_wait = [&](HeadlessHost& h) {
      const Screen screen = screenOf(h);
      if (screen == Screen::Title) return h.type(' ');
      if (screen == Screen::RoundEnd) {
        end_stars = stars(h);
        score = h.rowText(22);
        return h.type(keys::kEsc);
      }
      const auto things = thingsOnScreen(h);
      const uint16_t right = countedDigit(h);
      if (misses < 2) {
        ++misses;
        // The wrong key is one above the count and wraps '9' to '0', so it never equals the right
        // digit: 3 things give '4'.
        return h.type(right == '9' ? '0' : right + 1);
      }
      // The post-increment makes only the first wait after the second miss check the hint's
      // numbers; later waits just sample the blink.
      if (blink_waits++ == 0) {
        // The hint counted each thing still there: 1 to n, one number under each.
        ++hints;
        std::vector<std::string> numbers;
        for (const auto& thing : things) numbers.push_back(numberUnder(h, thing));
        // Things come back in grid order, not counting order, so the numbers are sorted before
        // comparing; single digits sort the same as their values.
        std::sort(numbers.begin(), numbers.end());
        std::vector<std::string> expected;
        for (std::size_t n = 1; n <= things.size(); ++n) expected.push_back(std::to_string(n));
        EXPECT_EQ(numbers, expected) << "hint " << hints;
      }
      shown.push_back(answerShown(h));
      // Returning untyped lets time pass until the next blink wait; after twelve samples both the
      // digit and the blank must each have been seen at least three times.
      if (blink_waits < 12) return;
      // The answer blinked: shown as the digit and hidden in turn.
      EXPECT_GE(std::count(shown.begin(), shown.end(), static_cast<char>(right)), 3) << "hint " << hints;
      EXPECT_GE(std::count(shown.begin(), shown.end(), ' '), 3) << "hint " << hints;
      shown.clear();
      // Resetting the misses makes every question take two misses and a hint, giving ten hints and
      // ten dotted stars.
      misses = blink_waits = 0;
      h.type(right);
    };
    EXPECT_EQ(host.run(c.program()), 0) << host.unhandledError();
    EXPECT_EQ(hints, 10);
    EXPECT_EQ(end_stars, "..........");
    EXPECT_EQ(score, "   You got 0 of 10 right first time!");
  }
}

// Every level, leave key and screen are combined: the game is played right (or passed with a
// space) until the chosen screen, then left from there.
TEST(CountingGame, PlusOrEscAtTheTitleAQuestionOrTheRoundsEndLeavesWithStatusZero) {
  for (const LevelCase& c : kLevels) {
    for (const uint16_t leave : {keys::kPlus, keys::kEsc}) {
      for (const Screen where : {Screen::Title, Screen::Question, Screen::RoundEnd}) {
        SCOPED_TRACE(std::string(c.command) + " screen " + std::to_string(static_cast<int>(where)) + " key " +
                     std::to_string(leave));
        HeadlessHost host(c.tail, 21);
        bool left = false;
        host.on_key_wait = [&](HeadlessHost& h) {
          const Screen screen = screenOf(h);
          if (screen == where) {
            left = true;
            return h.type(leave);
          }
          h.type(screen == Screen::Question ? countedDigit(h) : keys::kSpace);
        };
        EXPECT_EQ(host.run(c.program()), 0);
        // The program must end by itself rather than the host halting at an untyped wait.
        EXPECT_FALSE(host.stoppedWaitingForKey());
        EXPECT_TRUE(left);
      }
    }
  }
}

// --- Y2's level ----------------------------------------------------------------------------------

TEST(CountingLevel, Y2ReadsItsLevelAsTilehuntDoesAndStopsOnALevelOutsideOneToThree) {
  // A null title marks a tail that must stop with the given error; the rows show 2.5 staying at
  // level 2 while 2.6 becomes 3 and 3.6 falls outside.
  const struct {
    const char* tail;
    const char* title;  // nullptr: stops
    int error;
  } cases[] = {
      {"1", "ADD THEM UP", 0}, {"  2", "ADD THEM UP", 0}, {"3", "TAKE AWAY", 0}, {"2.5", "ADD THEM UP", 0},
      {"2.6", "TAKE AWAY", 0}, {"", nullptr, 39},         {"0", nullptr, 39},    {"4", nullptr, 39},
      {"-1", nullptr, 39},     {"two", nullptr, 39},      {"3.6", nullptr, 39},  {"40000", nullptr, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    HeadlessHost host(c.tail);
    // The two spaces can carry the program past its title, which is why either the title or a
    // question screen is accepted below.
    host.keysWhenWaiting("  ");
    const int status = host.run(kCountingPrograms[1]);
    if (c.title != nullptr) {
      EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
      EXPECT_TRUE(test_support::findBigText(host, c.title, activity::kTitleScale).found() ||
                  screenOf(host) == Screen::Question);
      continue;
    }
    // A rejected level stops with status 1 before any key wait, leaving only the error on row 1.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.keyWaits(), 0);
    EXPECT_EQ(host.rowText(1), errorMessage(c.error));
    EXPECT_EQ(host.rowText(2), "");
  }
}

TEST(CountingLevel, Y1TakesNoLevel) {
  // Whatever the tail, Y1 shows HOW MANY?, so it reads no level.
  for (const char* tail : {"", "3", "two"}) {
    HeadlessHost host(tail);
    host.run(kCountingPrograms[0]);
    EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
    EXPECT_TRUE(test_support::findBigText(host, "HOW MANY?", activity::kTitleScale).found()) << tail;
  }
}

}  // namespace
}  // namespace playden::counting_test
