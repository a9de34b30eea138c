// The letters activity on the headless host, all six editions from a table: each title, a round
// answered all right (in the other case than shown), a round with misses whose second-miss hint
// is shown and taken, '+' and Esc wherever it waits, and the spelling edition's three seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/letters/letters_player.h"

namespace playden::letters_test {
namespace {

uint16_t otherCase(uint16_t key) {
  if (key >= 'a' && key <= 'z') return static_cast<uint16_t>(key - 'a' + 'A');
  if (key >= 'A' && key <= 'Z') return static_cast<uint16_t>(key - 'A' + 'a');
  return key;
}

// What each question asked: its word (Q3 to Q6) or letter (Q1, Q2), and the answer.
struct Asked {
  std::string what;
  uint16_t answer;
};

std::string questionAsked(const HeadlessHost& host, int edition) {
  if (edition <= 2) return std::string(1, static_cast<char>(answerShown(host, edition)));
  const int word = wordShown(host);
  return word < 0 ? "?" : tables().words[static_cast<std::size_t>(word)];
}

TEST(Letters, EachEditionsTitleThenARoundAllRightInEitherCaseScoresTenWithNoQuestionTwice) {
  for (int edition = 1; edition <= 6; ++edition) {
    SCOPED_TRACE("Q" + std::to_string(edition));
    HeadlessHost host({}, static_cast<uint32_t>(100 + edition));
    bool title_seen = false;
    std::vector<Asked> asked;
    std::string score;
    int others = 0;
    host.on_key_wait = [&](HeadlessHost& h) {
      switch (placeOf(h)) {
        case Place::Title:
          title_seen =
              test_support::findBigText(h, std::string(kLettersEditions[edition - 1].title), activity::kTitleScale)
                  .found();
          return h.type(' ');
        case Place::Question: {
          const uint16_t answer = answerShown(h, edition);
          // A word spelt letter by letter is one question.
          if (edition != 6 || asked.empty() || asked.back().what != questionAsked(h, edition)) {
            asked.push_back({questionAsked(h, edition), answer});
          }
          return h.type(otherCase(answer));
        }
        case Place::RoundEnd: score = h.rowText(22); return h.type('+');
        case Place::Other: ++others; return;
      }
    };
    EXPECT_EQ(runLetters(host, edition), 0);
    EXPECT_TRUE(title_seen);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(score, "   You got 10 of 10 right first time!");
    ASSERT_EQ(asked.size(), 10u);
    std::set<std::string> different;
    for (const Asked& a : asked) {
      different.insert(a.what);
      // Q3 asks for a name's first letter, Q4 for its last.
      const uint16_t first = static_cast<uint8_t>(a.what.front()), last = static_cast<uint8_t>(a.what.back());
      if (edition == 3) {
        EXPECT_EQ(a.answer, first) << a.what;
      } else if (edition == 4) {
        EXPECT_EQ(a.answer, last) << a.what;
      }
      EXPECT_TRUE(edition != 1 || (a.answer >= 'A' && a.answer <= 'Z'));
      EXPECT_TRUE(edition != 2 || (a.answer >= 'a' && a.answer <= 'z'));
    }
    EXPECT_EQ(different.size(), 10u);
  }
}

TEST(Letters, TwoMissesShowTheAnswerBlinkingItIsPressedAndTheRoundCountsNineRightFirstTime) {
  for (int edition = 1; edition <= 6; ++edition) {
    SCOPED_TRACE("Q" + std::to_string(edition));
    HeadlessHost host({}, 7);
    host.stop_when_waiting_for_key = false;  // the hint's waits let time pass
    host.time_limit_seconds = 600;
    int questions = 0, misses = 0, hint_waits = 0;
    uint16_t wanted = 0;
    int cell_x = kLetterX, cell_y = kLetterY, scale = kLetterScale;  // where the answer stands
    std::set<char> hint_showed;                                      // what the answer's place showed while it blinked
    std::string score;
    host.on_key_wait = [&](HeadlessHost& h) {
      const Place place = placeOf(h);
      if (place == Place::Title) return h.type(' ');
      if (place == Place::RoundEnd) {
        score = h.rowText(22);
        return h.type(keys::kEsc);
      }
      const uint16_t shown = answerShown(h, edition);
      if (misses < 2) {
        if (misses == 0) {
          wanted = shown;
          if (edition >= 3) {
            const std::string& word = tables().words[static_cast<std::size_t>(wordShown(h))];
            const int n = missingCell(h, wordShown(h));
            cell_x = wordLeftPx(word) + kCellPx * n, cell_y = kWordY, scale = kWordScale;
          }
        }
        ++misses;
        return h.type(wanted == '#' ? '%' : '#');  // never a letter's key
      }
      if (misses == 2 && hint_waits < 20) {
        // The hint: the answer itself, in its place, shown and taken away in turn.
        ++hint_waits;
        hint_showed.insert(test_support::bigCharAt(h, cell_x, cell_y, scale));
        return;
      }
      if (misses == 2) {
        misses = 3;
        ++questions;
        return h.type(wanted);
      }
      h.type(shown);
    };
    EXPECT_EQ(runLetters(host, edition), 0);
    EXPECT_EQ(score, "   You got 9 of 10 right first time!");
    // Blinking: the letter wanted in its place, then away (Q1, Q2: nothing; Q3 to Q6: the empty
    // box, which is no letter).
    EXPECT_EQ(hint_showed, (std::set<char>{static_cast<char>(wanted), edition <= 2 ? ' ' : '\x01'}));
  }
}

TEST(Letters, PlusOrEscLeavesWithStatusZeroAtTheTitleAQuestionAndTheRoundsEnd) {
  for (int edition = 1; edition <= 6; ++edition) {
    for (const uint16_t leave : {keys::kPlus, keys::kEsc}) {
      for (const Place where : {Place::Title, Place::Question, Place::RoundEnd}) {
        SCOPED_TRACE("Q" + std::to_string(edition) + " key " + std::to_string(leave) + " place " +
                     std::to_string(static_cast<int>(where)));
        HeadlessHost host;
        bool left = false;
        host.on_key_wait = [&](HeadlessHost& h) {
          const Place place = placeOf(h);
          if (place == where) {
            left = true;
            return h.type(leave);
          }
          h.type(place == Place::Question ? answerShown(h, edition) : keys::kSpace);
        };
        EXPECT_EQ(runLetters(host, edition), 0);
        EXPECT_TRUE(left);
        EXPECT_FALSE(host.stoppedWaitingForKey());
      }
    }
  }
}

TEST(Letters, SpellItShowsTheNameForThreeSecondsThenHidesItUnderBoxesThatFillAsItIsTyped) {
  HeadlessHost host({}, 3);
  double name_shown_at = -1, first_wait_at = -1;
  std::string word;
  std::vector<int> cells_filled;  // at each key wait of the first word
  host.on_poll = [&](HeadlessHost& h) {
    if (name_shown_at >= 0 || placeOf(h) == Place::Title) return;
    const int w = wordShown(h);
    if (w < 0) return;
    const std::string& name = tables().words[static_cast<std::size_t>(w)];
    if (test_support::bigTextAt(h, wordLeftPx(name), kWordY, static_cast<int>(name.size()), kWordScale) == name) {
      name_shown_at = h.seconds();
      word = name;
    }
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    const Place place = placeOf(h);
    if (place == Place::Title) return h.type(' ');
    if (place != Place::Question || wordShown(h) < 0 ||
        tables().words[static_cast<std::size_t>(wordShown(h))] != word) {
      return;
    }
    if (first_wait_at < 0) first_wait_at = h.seconds();
    int filled = 0;
    for (std::size_t n = 0; n < word.size(); ++n) {
      filled +=
          test_support::bigCharAt(h, wordLeftPx(word) + kCellPx * static_cast<int>(n), kWordY, kWordScale) == word[n];
    }
    cells_filled.push_back(filled);
    h.type(answerShown(h, 6));
  };
  runLetters(host, 6);
  ASSERT_FALSE(word.empty());
  EXPECT_NEAR(first_wait_at - name_shown_at, 3.0, 0.1);
  std::vector<int> expected;
  for (int n = 0; n < static_cast<int>(word.size()); ++n) expected.push_back(n);
  EXPECT_EQ(cells_filled, expected);  // none at first, then one more with each right letter
}

}  // namespace
}  // namespace playden::letters_test
