// POND played on the headless host in virtual time, read off the screen as a child sees it: the
// questions a round deals, a round answered right, a round of misses with the croaking hint, the
// ways out with '+' and Esc, and POND started from the launcher's menu by its letter.
#include "pond/pond.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "programs/program_table.h"
#include "services/random.h"
#include "tests/pond/pond_player.h"

namespace playden::pond_test {
namespace {

using Pair = std::pair<int, int>;  // frogs at first, frogs left

// Every rule of a dealt round; the pairs it asked go into `seen`.
void expectRoundKeepsTheRules(const std::vector<PondQuestion>& round, std::set<Pair>& seen) {
  ASSERT_EQ(round.size(), 10u);
  std::set<Pair> asked;
  for (const PondQuestion& q : round) {
    EXPECT_GE(q.frogs, 2);
    EXPECT_LE(q.frogs, 9);
    EXPECT_GE(q.left, 0);
    EXPECT_LE(q.left, q.frogs);
    EXPECT_TRUE(asked.insert({q.frogs, q.left}).second) << q.frogs << " frogs, " << q.left << " left, asked twice";
    ASSERT_EQ(static_cast<int>(q.jumpers.size()), q.frogs - q.left);
    std::set<int> pads(q.jumpers.begin(), q.jumpers.end());
    EXPECT_EQ(pads.size(), q.jumpers.size()) << "a frog jumps once";
    for (const int pad : q.jumpers) EXPECT_TRUE(pad >= 0 && pad < q.frogs) << pad;
  }
  seen.insert(asked.begin(), asked.end());
}

TEST(PondDeal, EveryRoundIsTenDifferentQuestionsOfTwoToNineFrogsWithNoneToAllLeft) {
  // Random numbers as the program draws them, and the worst a source could give: the lowest
  // always, the highest always, and the two in turn. Each must deal a whole round.
  struct Source {
    const char* name;
    int rounds;
    std::function<std::function<float()>(int round)> make;
  };
  const Source sources[] = {
      {"the generator", 2000,
       [](int round) {
         auto random = std::make_shared<Random>();
         random->seed(static_cast<uint32_t>(round));
         return [random] { return random->next(); };
       }},
      {"always 0", 1, [](int) { return [] { return 0.0f; }; }},
      {"always nearly 1", 1, [](int) { return [] { return 0.99999994f; }; }},
      {"0 and nearly 1 in turn", 1,
       [](int) {
         return [high = false]() mutable {
           high = !high;
           return high ? 0.99999994f : 0.0f;
         };
       }},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    std::set<Pair> seen;
    for (int round = 0; round < source.rounds; ++round) {
      expectRoundKeepsTheRules(dealPondRound(source.make(round)), seen);
      if (::testing::Test::HasFailure()) return;
    }
    if (source.rounds > 1) {
      // Every question comes up: 2 to 9 frogs, each with all of them, some or none left.
      EXPECT_EQ(seen.size(), 52u);
      EXPECT_TRUE(seen.count({9, 9}) && seen.count({2, 0}) && seen.count({9, 0}));
    }
  }
}

int run(HeadlessHost& host) { return host.run(kPondProgram); }

TEST(Pond, ARoundAnsweredRightFillsEveryStarAndEveryFrogThatJumpedSplashed) {
  HeadlessHost host({}, 7);
  int leaps = 0;  // this question's, each seen as the first frame of a leap comes
  bool leaping = false;
  std::vector<Pair> asked;
  std::string end_stars, end_score;
  host.on_poll = [&](HeadlessHost& h) {
    const bool now = leapFrameShown(h) == 1;
    if (now && !leaping) ++leaps;
    leaping = now;
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::Question: {
        const int left = frogsSitting(h);
        EXPECT_EQ(padsShown(h), left + leaps) << "a frog on every pad at first";
        EXPECT_EQ(answerShown(h), ' ') << "the answer is not shown before it is pressed";
        asked.push_back({left + leaps, left});
        leaps = 0;
        return h.type(static_cast<uint16_t>('0' + left));
      }
      case Screen::RoundEnd:
        end_stars = stars(h);
        end_score = h.rowText(22);
        return h.type('+');
      case Screen::Other: ADD_FAILURE() << "a key wait on no screen of POND: " << h.rowText(22);
    }
  };
  EXPECT_EQ(run(host), 0);
  EXPECT_FALSE(host.stoppedWaitingForKey());
  EXPECT_EQ(end_stars, "**********");
  EXPECT_EQ(end_score, "   You got 10 of 10 right first time!");
  ASSERT_EQ(asked.size(), 10u);
  int jumps = 0;
  for (const auto& [frogs, left] : asked) {
    EXPECT_TRUE(frogs >= 2 && frogs <= 9 && left <= frogs) << frogs << ", " << left;
    jumps += frogs - left;
  }
  EXPECT_EQ(std::set<Pair>(asked.begin(), asked.end()).size(), 10u) << "no question twice in a round";
  EXPECT_EQ(countTones(host, kSplashFirstHz), jumps) << "a splash for every frog that jumped";
  EXPECT_EQ(countTones(host, kFigureFirstHz), 10);
  EXPECT_EQ(countTones(host, kBuzzHz), 0);
  EXPECT_EQ(countTones(host, kCroakHz), 0);
}

TEST(Pond, AfterTwoMissesEachFrogStillSittingCroaksAndBlinksThenTheTotalBlinksToBePressed) {
  HeadlessHost host({}, 11);
  host.stop_when_waiting_for_key = false;  // the blinking answer lets time pass untyped
  host.time_limit_seconds = 600;
  struct Question {
    int left = -1, misses = 0, croaks_before = 0, croaks = 0;
    int fewest_sitting = 99;  // while the frogs croaked
    bool answer_hidden_while_croaking = true;
    bool blank_seen = false, digit_seen = false;  // the answer's blink, before it was pressed
  };
  std::vector<Question> questions;
  std::string end_stars, end_score;
  host.on_poll = [&](HeadlessHost& h) {
    if (questions.empty() || questions.back().misses != 2) return;
    Question& q = questions.back();
    const int sitting = frogsSitting(h);
    q.fewest_sitting = std::min(q.fewest_sitting, sitting);
    if (sitting < q.left && answerShown(h) != ' ') q.answer_hidden_while_croaking = false;
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::RoundEnd:
        end_stars = stars(h);
        end_score = h.rowText(22);
        return h.type(keys::kEsc);
      case Screen::Other: return;  // the answer's place between blinks
      case Screen::Question: break;
    }
    if (questions.empty() || questions.back().misses == 3) questions.emplace_back();
    Question& q = questions.back();
    if (q.misses < 2) {
      if (q.misses == 0) q.left = frogsSitting(h);
      q.croaks_before = countTones(h, kCroakHz);
      ++q.misses;
      return h.type(static_cast<uint16_t>('0' + (q.left + 1 + q.misses) % 10));  // never the answer
    }
    EXPECT_EQ(frogsSitting(h), q.left) << "the frogs sit again after croaking";
    const char shown = answerShown(h);
    if (shown == ' ') q.blank_seen = true;
    if (shown == '0' + q.left) q.digit_seen = true;
    if (!(q.blank_seen && q.digit_seen && shown == '0' + q.left)) return;
    q.croaks = countTones(h, kCroakHz) - q.croaks_before;
    q.misses = 3;
    h.type(static_cast<uint16_t>('0' + q.left));
  };
  EXPECT_EQ(run(host), 0);
  EXPECT_EQ(end_stars, "..........");
  EXPECT_EQ(end_score, "   You got 0 of 10 right first time!");
  ASSERT_EQ(questions.size(), 10u);
  EXPECT_EQ(countTones(host, kBuzzHz), 20);
  bool some_left = false, none_left = false;
  for (const Question& q : questions) {
    SCOPED_TRACE(std::to_string(q.left) + " left");
    EXPECT_EQ(q.croaks, q.left) << "one croak for each frog still sitting";
    EXPECT_TRUE(q.blank_seen && q.digit_seen) << "the total blinks";
    EXPECT_TRUE(q.answer_hidden_while_croaking);
    // Each frog blinks as it croaks: one at a time is gone from its pad.
    EXPECT_EQ(q.fewest_sitting, q.left > 0 ? q.left - 1 : 0);
    (q.left > 0 ? some_left : none_left) = true;
  }
  EXPECT_TRUE(some_left);
  EXPECT_TRUE(none_left) << "seed 11 deals a question with no frog left; choose another that does";
}

// Plays to the screen `at`, answering right, then types `key` there.
TEST(Pond, PlusOrEscEndsThePondAtTheTitleAQuestionAndTheRoundsEnd) {
  const struct {
    Screen at;
    uint16_t key;
  } cases[] = {
      {Screen::Title, '+'},           {Screen::Title, keys::kEsc}, {Screen::Question, '+'},
      {Screen::Question, keys::kEsc}, {Screen::RoundEnd, '+'},     {Screen::RoundEnd, keys::kEsc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.at)) + " / key " + std::to_string(c.key));
    HeadlessHost host({}, 3);
    int questions = 0;
    bool left = false;
    host.on_key_wait = [&](HeadlessHost& h) {
      EXPECT_FALSE(left) << "a key wait after leaving";
      const Screen screen = screenOf(h);
      if (screen == c.at && (screen != Screen::Question || questions == 3)) {
        left = true;
        return h.type(c.key);
      }
      if (screen == Screen::Question) ++questions;
      h.type(screen == Screen::Question ? static_cast<uint16_t>('0' + frogsSitting(h)) : ' ');
    };
    EXPECT_EQ(run(host), 0);
    EXPECT_TRUE(left);
    EXPECT_FALSE(host.stoppedWaitingForKey());
  }
}

TEST(Pond, TheMenusLetterZStartsThePondAndItsEndBringsTheMenuBack) {
  HeadlessHost host;
  host.programs = programTable();
  int menus = 0, answered = 0;
  bool closing = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (h.rowText(3) == "               P L A Y D E N") {
      ++menus;
      return h.type(menus == 1 ? 'z' : '+');
    }
    if (h.screenHas("press a key when ready")) {
      closing = true;
      return h.type('x');
    }
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::Question:
        if (answered == 2) return h.type('+');
        ++answered;
        return h.type(static_cast<uint16_t>('0' + frogsSitting(h)));
      default: ADD_FAILURE() << "a key wait on no screen expected: " << h.rowText(22);
    }
  };
  const ProgramEntry* launcher = findProgram("PLAYDEN");
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(host.run(*launcher), 0);
  EXPECT_EQ(host.childCommands(), std::vector<std::string>{"POND"});
  EXPECT_EQ(menus, 2);
  EXPECT_EQ(answered, 2);
  EXPECT_TRUE(closing);
}

}  // namespace
}  // namespace playden::pond_test
