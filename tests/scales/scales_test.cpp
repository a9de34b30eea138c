// SCALES played on the headless host in virtual time: a round all right with the beam tipping
// each way or wobbling, a round with misses whose hint is shown and then pressed or tapped, taps
// on the pans and the post, leaving with '+' or Esc wherever it waits, the questions a round deals,
// and the program from the launcher's menu by Y and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "programs/program_table.h"
#include "services/random.h"
#include "tests/scales/scales_player.h"
#include "tests/support/menu.h"

namespace playden::scales_test {
namespace {

constexpr int kGlideTopHz = 660, kBuzzHz = 50;

int countTones(HeadlessHost& host, int freq_hz) {
  const auto& events = host.speakerEvents();
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const SpeakerEvent& e) {
    return std::abs(static_cast<int>(e.freq_hz) - freq_hz) <= 2;  // the timer's nearest pitch
  }));
}

// What a round showed, question by question.
struct Asked {
  Question question;
  // The beam's left end after the answer: lowest and highest, in pixels below the pivot.
  int lowest_tilt = 0, highest_tilt = 0;
};

int runScales(HeadlessHost& host) { return host.run(kScalesProgram); }

TEST(Scales, ARoundAllRightTipsTheBeamToTheHeavierSideOrWobblesItAndFillsEveryStar) {
  HeadlessHost host({}, 7);
  std::vector<Asked> asked;
  std::string stars_at_end, score, again;
  host.on_poll = [&](HeadlessHost& h) {
    if (asked.empty() || screenOf(h) != Screen::Question) return;
    if (const auto tilt = beamTilt(h)) {
      Asked& now = asked.back();
      now.lowest_tilt = std::max(now.lowest_tilt, *tilt);
      now.highest_tilt = std::min(now.highest_tilt, *tilt);
    }
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::RoundEnd: stars_at_end = stars(h), score = h.rowText(22), again = h.rowText(24); return h.type('+');
      case Screen::Question: break;
      case Screen::Other: return ADD_FAILURE() << "a wait on a screen of no kind";
    }
    const auto question = questionShown(h);
    if (!question) {
      ADD_FAILURE() << "no question to read at question " << asked.size() + 1;
      return;
    }
    EXPECT_EQ(h.rowText(23), "     <- left    = same    right ->");
    EXPECT_EQ(beamTilt(h), 0) << "the beam is level while the question waits";
    asked.push_back({*question});
    const Side side = question->heavier();
    // "Same" by '=' and by Space in turn.
    const bool by_space = side == Side::Same && asked.size() % 2 == 0;
    h.type(by_space ? keys::kSpace : keyFor(side));
  };
  EXPECT_EQ(runScales(host), 0);
  EXPECT_FALSE(host.stoppedWaitingForKey());
  ASSERT_EQ(asked.size(), 10u);
  EXPECT_EQ(stars_at_end, "**********");
  EXPECT_EQ(score, "   You got 10 of 10 right first time!");
  EXPECT_EQ(again, "Press a key to play again, or + to stop");
  int tipped = 0;
  for (std::size_t n = 0; n < asked.size(); ++n) {
    SCOPED_TRACE("question " + std::to_string(n + 1));
    const Asked& a = asked[n];
    EXPECT_EQ(a.question.numbered, n >= 5);
    switch (a.question.heavier()) {
      case Side::Left:
        EXPECT_GE(a.lowest_tilt, 15);
        EXPECT_GE(a.highest_tilt, 0);
        ++tipped;
        break;
      case Side::Right:
        EXPECT_LE(a.highest_tilt, -15);
        EXPECT_LE(a.lowest_tilt, 0);
        ++tipped;
        break;
      case Side::Same:  // it rocks a little each way and stays level
        EXPECT_GT(a.lowest_tilt, 0);
        EXPECT_LT(a.highest_tilt, 0);
        EXPECT_LE(a.lowest_tilt, 5);
        EXPECT_GE(a.highest_tilt, -5);
        break;
    }
  }
  EXPECT_EQ(countTones(host, kGlideTopHz), tipped) << "the falling glide opens every tip";
  EXPECT_EQ(countTones(host, kBuzzHz), 0);
}

// Two wrong keys at questions 1 and 6; the hint blinks the answer's word on row 23, and the child
// presses its key (question 1) or taps the blinking word (question 6).
TEST(Scales, TwoMissesBuzzLeaveTheBeamStillThenTheAnswersWordBlinksUntilPressedOrTapped) {
  HeadlessHost host({}, 11);
  host.stop_when_waiting_for_key = false;  // the hint's blinking lets time pass untyped
  host.time_limit_seconds = 600;
  std::string stars_at_end, score;
  std::map<int, std::vector<std::string>> rows_while_hinting;  // question: row 23 at each wait
  int misses = 0, question_number = 0;
  std::optional<Question> current;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Title) return h.type(' ');
    if (screen == Screen::RoundEnd) {
      stars_at_end = stars(h), score = h.rowText(22);
      return h.type(keys::kEsc);
    }
    if (screen != Screen::Question) return;
    const int question = static_cast<int>(stars(h).find('o'));
    if (question != question_number || !current) {  // a new question
      question_number = question, misses = 0;
      current = questionShown(h);
      if (!current) {
        ADD_FAILURE() << "no question to read";
        return;
      }
    }
    const Side side = current->heavier();
    if (question != 0 && question != 5) return h.type(keyFor(side));
    if (misses < 2) {
      // Wrong keys: Space means "same" too, so it is wrong where one side is heavier.
      const uint16_t wrong[2][3] = {{keys::kSpace, keys::kLeft, keys::kLeft}, {keys::kRight, keys::kRight, '='}};
      EXPECT_EQ(beamTilt(h), 0) << "a wrong key moves nothing";
      return h.type(wrong[misses++][static_cast<int>(side)]);
    }
    auto& rows = rows_while_hinting[question];
    rows.push_back(h.rowText(23));
    if (rows.size() < 20) return;  // it blinks a while first
    if (question == 0) return h.type(keyFor(side));
    const scales::Word word = scales::wordOf(side);
    EXPECT_TRUE(h.tap((scales::kChoicesColumn - 1 + word.offset) * 8 + 4, (scales::kChoicesRow - 1) * 8 + 4));
  };
  EXPECT_EQ(runScales(host), 0);
  EXPECT_EQ(stars_at_end, ".****.****");
  EXPECT_EQ(score, "   You got 8 of 10 right first time!");
  EXPECT_EQ(countTones(host, kBuzzHz), 4);
  ASSERT_EQ(rows_while_hinting.size(), 2u);
  for (const auto& [question, rows] : rows_while_hinting) {
    SCOPED_TRACE("question " + std::to_string(question + 1));
    // The answer's word and a blank in its place in turn; the other words stay.
    const std::set<std::string> kinds(rows.begin(), rows.end());
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_TRUE(kinds.count("     <- left    = same    right ->"));
  }
}

TEST(Scales, TapsOnTheLeftPanTheRightPanAndThePostAnswerLeftRightAndSame) {
  HeadlessHost host({}, 3);
  std::string stars_at_end;
  std::set<Side> tapped;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Title) {
      EXPECT_TRUE(h.tap(10, 10));
      return;
    }
    if (screen == Screen::RoundEnd) {
      stars_at_end = stars(h);
      return h.type('+');
    }
    const auto question = questionShown(h);
    if (!question) return;
    const Side side = question->heavier();
    tapped.insert(side);
    // The pan itself, under its blocks; the post below the beam.
    const int x = side == Side::Left    ? scales::kPivotX - scales::kBeamHalfPx
                  : side == Side::Right ? scales::kPivotX + scales::kBeamHalfPx
                                        : scales::kPivotX;
    EXPECT_TRUE(h.tap(x, side == Side::Same ? 120 : scales::kPivotY + scales::kPanDropPx + 3));
  };
  EXPECT_EQ(runScales(host), 0);
  EXPECT_EQ(stars_at_end, "**********");
  EXPECT_EQ(tapped.size(), 3u) << "the seed deals all three answers";
}

TEST(Scales, PlusOrEscAtTheTitleAQuestionOrTheRoundsEndLeavesWithStatusZero) {
  for (const uint16_t leave : {keys::kPlus, keys::kEsc}) {
    for (const Screen where : {Screen::Title, Screen::Question, Screen::RoundEnd}) {
      SCOPED_TRACE("screen " + std::to_string(static_cast<int>(where)) + " key " + std::to_string(leave));
      HeadlessHost host;
      bool left = false;
      host.on_key_wait = [&](HeadlessHost& h) {
        const Screen screen = screenOf(h);
        if (screen == where) {
          left = true;
          return h.type(leave);
        }
        if (screen != Screen::Question) return h.type(' ');
        if (const auto question = questionShown(h)) h.type(keyFor(question->heavier()));
      };
      EXPECT_EQ(runScales(host), 0);
      EXPECT_FALSE(host.stoppedWaitingForKey());
      EXPECT_TRUE(left);
    }
  }
}

std::multiset<int> asSet(const std::vector<int>& blocks) { return {blocks.begin(), blocks.end()}; }
int weightOf(const std::vector<int>& blocks) {
  int weight = 0;
  for (const int w : blocks) weight += w;
  return weight;
}

// Many rounds dealt: what each question of a round holds, by its place in the round.
TEST(Scales, ARoundDealsEqualBlocksFirstNumberedBlocksAfterAboutOneInFiveSameAndNoQuestionTwice) {
  constexpr int kRounds = 4000;
  Random random;
  random.seed(2026);
  int same = 0;
  std::set<int> counts_seen, weights_seen, numbered_counts_seen;
  for (int r = 0; r < kRounds; ++r) {
    const auto round = scales::dealRound([&] { return random.next(); });
    for (std::size_t n = 0; n < round.size(); ++n) {
      const Question& q = round[n];
      SCOPED_TRACE("round " + std::to_string(r) + " question " + std::to_string(n + 1));
      EXPECT_EQ(std::count(round.begin(), round.end(), q), 1) << "a question twice";
      if (q.heavier() == Side::Same) ++same;
      for (const auto* pan : {&q.left, &q.right}) {
        if (n < 5) {
          ASSERT_FALSE(q.numbered);
          ASSERT_GE(pan->size(), 1u);
          ASSERT_LE(pan->size(), 9u);
          ASSERT_EQ(std::count(pan->begin(), pan->end(), 1), static_cast<long>(pan->size())) << "equal blocks";
          counts_seen.insert(static_cast<int>(pan->size()));
        } else {
          ASSERT_TRUE(q.numbered);
          ASSERT_GE(pan->size(), 1u);
          ASSERT_LE(pan->size(), 3u);
          numbered_counts_seen.insert(static_cast<int>(pan->size()));
          for (const int w : *pan) {
            ASSERT_GE(w, 1);
            ASSERT_LE(w, 9);
            weights_seen.insert(w);
          }
        }
      }
      const Side expected = weightOf(q.left) > weightOf(q.right)   ? Side::Left
                            : weightOf(q.left) < weightOf(q.right) ? Side::Right
                                                                   : Side::Same;
      EXPECT_EQ(q.heavier(), expected);
      if (q.numbered && expected == Side::Same) {
        EXPECT_NE(asSet(q.left), asSet(q.right)) << "nothing to add up";
      }
    }
  }
  EXPECT_EQ(counts_seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(weights_seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(numbered_counts_seen, (std::set<int>{1, 2, 3}));
  const double share = static_cast<double>(same) / (kRounds * 10);
  EXPECT_GT(share, 0.17);
  EXPECT_LT(share, 0.23);
}

bool menuShows(const HeadlessHost& host) { return host.rowText(3) == "               P L A Y D E N"; }

TEST(Scales, FromTheMenuByYAQuestionAnsweredThenEscBringsTheMenuBack) {
  ASSERT_EQ(test_support::menuEntry('Y').command, "SCALES");
  HeadlessHost host;
  host.programs = programTable();
  int menus = 0, questions = 0;
  bool title_seen = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (menuShows(h)) {
      if (++menus == 1) h.type('y');
      return;  // the second time: back, and the run stops there
    }
    switch (screenOf(h)) {
      case Screen::Title: title_seen = true; return h.type(' ');
      case Screen::Question:
        if (++questions == 2) return h.type(keys::kEsc);
        if (const auto question = questionShown(h)) h.type(keyFor(question->heavier()));
        return;
      default: return;
    }
  };
  host.run(*findProgram("PLAYDEN"));
  EXPECT_TRUE(title_seen);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(menus, 2);
  EXPECT_EQ(host.childCommands(), std::vector<std::string>{"SCALES"});
}

}  // namespace
}  // namespace playden::scales_test
