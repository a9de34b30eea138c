// The activities' kit, played by a small activity of digits on the headless host: the title, the
// round of ten with its stars, the right answer's figure and flash, the buzz and the second miss's
// blinking hint, the round's end, and leaving with '+' or Esc wherever the kit waits.
#include "activities/activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "services/host/headless_host.h"
#include "tests/support/big_text.h"

namespace playden::activity {
namespace {

constexpr int kDigitX = 144, kDigitY = 80;
constexpr int kDigitSide = 8 * kBigScale;

// Asks the digits 0 to 9 in turn, drawn large in the middle.
void digitsActivity(Services& sv) {
  static const int16_t kPicture[] = {8, 2, 0x5555};  // a cyan bar, 4 x 2
  Activity kit(sv);
  kit.title("DIGITS", kPicture);
  kit.playRounds([&sv](Activity& round, int question) {
    const auto digit = static_cast<uint8_t>('0' + question);
    Answer answer;
    answer.key = digit;
    answer.show = [&sv, digit](bool shown) {
      drawBigGlyph(sv, kDigitX, kDigitY, shown ? digit : ' ', kBigScale, kWhite);
    };
    answer.touch_x = kDigitX, answer.touch_y = kDigitY, answer.touch_width = kDigitSide,
    answer.touch_height = kDigitSide;
    answer.show(true);
    return round.ask(answer);
  });
}

enum class Screen { Title, Question, RoundEnd, Other };

Screen screenOf(const HeadlessHost& host) {
  if (test_support::findBigText(host, "DIGITS", kTitleScale).found() &&
      host.rowText(24).find("Press a key to start") != std::string::npos) {
    return Screen::Title;
  }
  if (host.rowText(22).find("You got") != std::string::npos) return Screen::RoundEnd;
  if (test_support::bigCharAt(host, kDigitX, kDigitY, kBigScale) != '\x01') return Screen::Question;
  return Screen::Other;
}

char digitShown(const HeadlessHost& host) { return test_support::bigCharAt(host, kDigitX, kDigitY, kBigScale); }

// The ten stars of row 1 as the kit draws them: 'o' hollow, '*' filled, '.' hollow with a dot.
std::string stars(const HeadlessHost& host) {
  std::string marks;
  for (int n = 0; n < kQuestionsPerRound; ++n) {
    const int x = (kScreenWidthPx - kQuestionsPerRound * 16) / 2 + 4 + 16 * n;
    const bool dot = host.pixel(x + 3, 3) == kMagenta;
    const bool filled = host.pixel(x + 3, 3) == kWhite;  // the star's middle
    marks += dot ? '.' : filled ? '*' : host.pixel(x + 3, 0) == kWhite ? 'o' : '?';
  }
  return marks;
}

int countTones(HeadlessHost& host, int freq_hz) {
  const auto& events = host.speakerEvents();
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const SpeakerEvent& e) {
    return std::abs(static_cast<int>(e.freq_hz) - freq_hz) <= 2;  // the timer's nearest pitch
  }));
}

TEST(ActivityKit, ARoundAllRightFillsEveryStarAndEndsWithTheScoreThenPlusLeaves) {
  HeadlessHost host;
  std::vector<Screen> seen;
  std::string stars_at_end;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    seen.push_back(screen);
    if (screen == Screen::Title) return h.type(' ');
    if (screen == Screen::Question) return h.type(static_cast<uint16_t>(digitShown(h)));
    if (screen == Screen::RoundEnd) {
      EXPECT_EQ(h.rowText(22), "   You got 10 of 10 right first time!");
      EXPECT_EQ(h.rowText(24), "Press a key to play again, or + to stop");
      stars_at_end = stars(h);
      return h.type('+');
    }
  };
  EXPECT_EQ(host.run({}, digitsActivity), 0);
  EXPECT_FALSE(host.stoppedWaitingForKey());
  EXPECT_EQ(stars_at_end, "**********");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Screen::Question), 10);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Screen::Other), 0);
  // The rising figure once for each right answer, and never a buzz.
  EXPECT_EQ(countTones(host, 587), 10);
  EXPECT_EQ(countTones(host, 880), 10);
  EXPECT_EQ(countTones(host, 50), 0);
}

TEST(ActivityKit, TwoMissesBuzzThenTheAnswerBlinksUntilPressedOrTappedAndTheStarGetsADot) {
  HeadlessHost host;
  host.stop_when_waiting_for_key = false;  // the hint's waits let time pass untyped
  host.time_limit_seconds = 120;
  std::vector<char> hint_shows;  // what the digit's place showed at each wait of the hints
  std::string stars_at_end, score;
  int misses[2] = {0, 0};
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Title) return h.type(' ');
    if (screen == Screen::RoundEnd) {
      stars_at_end = stars(h);
      score = h.rowText(22);
      return h.type(keys::kEsc);
    }
    const auto question = static_cast<int>(stars(h).find('o'));
    if (question > 1) return h.type(static_cast<uint16_t>('0' + question));
    if (misses[question] < 2) {
      ++misses[question];
      return h.type('x');
    }
    hint_shows.push_back(digitShown(h));
    if (hint_shows.size() % 20 != 0) return;  // it blinks a while first
    // The first hint is pressed, the second tapped where it blinks.
    if (question == 0) return h.type('0');
    EXPECT_TRUE(h.tap(kDigitX + 4, kDigitY + 4));
  };
  EXPECT_EQ(host.run({}, digitsActivity), 0);
  EXPECT_EQ(stars_at_end, "..********");
  EXPECT_EQ(score, "   You got 8 of 10 right first time!");
  EXPECT_EQ(countTones(host, 50), 4);
  EXPECT_EQ(countTones(host, 880), 10);  // the figure's top note, for every answer in the end
  // Shown and blank in turn while it waited.
  EXPECT_GE(std::count(hint_shows.begin(), hint_shows.end(), '0'), 5);
  EXPECT_GE(std::count(hint_shows.begin(), hint_shows.end(), ' '), 5);
}

TEST(ActivityKit, AQuestionsOwnHintRunsOnceAtTheSecondMissBeforeTheAnswerBlinksAndKeysTypedMeanwhileAreDropped) {
  HeadlessHost host;
  host.stop_when_waiting_for_key = false;
  host.time_limit_seconds = 60;
  int hints = 0, buzzes_before_hint = -1;
  const auto activity = [&](Services& sv) {
    Activity kit(sv);
    kit.playRounds([&](Activity& round, int) {
      Answer answer;
      answer.key = '7';
      answer.show = [&sv](bool shown) { drawBigGlyph(sv, kDigitX, kDigitY, shown ? '7' : ' ', kBigScale, kWhite); };
      answer.before_hint = [&] {
        ++hints;
        buzzes_before_hint = countTones(host, 50);
        host.type('7');  // the right key, typed while the question works the answer out
      };
      answer.show(false);
      return round.ask(answer);
    });
  };
  std::vector<char> shown_after_hint;
  int misses = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (stars(h) != "oooooooooo") return h.type(keys::kEsc);
    if (misses < 2) {
      ++misses;
      return h.type('x');
    }
    shown_after_hint.push_back(digitShown(h));
    if (shown_after_hint.size() == 20) h.type('7');
  };
  EXPECT_EQ(host.run({}, activity), 0);
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(buzzes_before_hint, 2);
  // The key typed during the hint did not answer: the answer blinked until it was pressed again.
  EXPECT_EQ(shown_after_hint.size(), 20u);
  EXPECT_GE(std::count(shown_after_hint.begin(), shown_after_hint.end(), ' '), 5);
  EXPECT_GE(std::count(shown_after_hint.begin(), shown_after_hint.end(), '7'), 5);
}

// A child who goes on pressing wrong keys, each as soon as the buzz before it is over, still sees
// the hint come and go: the blink keeps its own time whatever keys come.
TEST(ActivityKit, TheHintBlinksOnWhileWrongKeysComeAsFastAsTheBuzzAllows) {
  HeadlessHost host;
  std::vector<char> hint_shows;
  int misses = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Title) return h.type(' ');
    if (screen != Screen::Question || misses == 12) return h.type(keys::kEsc);
    if (misses >= 2) hint_shows.push_back(digitShown(h));
    ++misses;
    h.type('x');
  };
  EXPECT_EQ(host.run({}, digitsActivity), 0);
  ASSERT_EQ(hint_shows.size(), 10u);
  EXPECT_GE(std::count(hint_shows.begin(), hint_shows.end(), '0'), 3);
  EXPECT_GE(std::count(hint_shows.begin(), hint_shows.end(), ' '), 3);
}

TEST(ActivityKit, PlusOrEscAtTheTitleAQuestionOrTheRoundsEndLeavesWithStatusZero) {
  for (const uint16_t leave : {keys::kPlus, keys::kEsc}) {
    for (const Screen where : {Screen::Title, Screen::Question, Screen::RoundEnd}) {
      SCOPED_TRACE("screen " + std::to_string(static_cast<int>(where)) + " key " + std::to_string(leave));
      HeadlessHost host;
      Screen left_at = Screen::Other;
      host.on_key_wait = [&](HeadlessHost& h) {
        const Screen screen = screenOf(h);
        if (screen == where) {
          left_at = screen;
          return h.type(leave);
        }
        h.type(screen == Screen::Question ? static_cast<uint16_t>(digitShown(h)) : keys::kSpace);
      };
      EXPECT_EQ(host.run({}, digitsActivity), 0);
      EXPECT_FALSE(host.stoppedWaitingForKey());
      EXPECT_EQ(left_at, where);
    }
  }
}

TEST(ActivityKit, KeysTypedWhileTheAnswerFlashesAreDropped) {
  HeadlessHost host;
  int questions_seen = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Title) return h.type(' ');
    if (screen != Screen::Question || ++questions_seen > 1) return;
    // The right answer, and straight after it the next question's answer, typed ahead.
    h.type('0');
    h.type('1');
  };
  host.run({}, digitsActivity);
  EXPECT_TRUE(host.stoppedWaitingForKey());
  EXPECT_EQ(digitShown(host), '1');  // the second question still waits
  EXPECT_EQ(stars(host), "*ooooooooo");
}

TEST(ActivityKit, AnAnswersOtherKeyAnswersAsItsKeyDoes) {
  HeadlessHost host;
  int asked = 0;
  const auto activity = [&](Services& sv) {
    Activity kit(sv);
    kit.playRounds([&](Activity& round, int) {
      Answer answer;
      answer.key = '=';
      answer.also_key = keys::kSpace;
      answer.show = [](bool) {};
      ++asked;
      return round.ask(answer);
    });
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    if (stars(h) == "*ooooooooo") return h.type(keys::kEsc);
    h.type(' ');
  };
  EXPECT_EQ(host.run({}, activity), 0);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(countTones(host, 50), 0) << "Space was no miss";
}

// An activity that ends its round in its own words (a race won) uses the round's tune and the
// play-again prompt on their own: the tune plays out before the prompt, a key goes on, '+' leaves.
TEST(ActivityKit, TheRoundsTuneThenThePlayAgainPromptWhereAKeyGoesOnAndPlusLeaves) {
  HeadlessHost host;
  int waits = 0, tunes = 0;
  std::vector<std::size_t> notes_at_wait;
  host.on_key_wait = [&](HeadlessHost& h) {
    EXPECT_EQ(h.rowText(24), "Press a key to play again, or + to stop");
    notes_at_wait.push_back(h.speakerEvents().size());
    return h.type(++waits < 2 ? ' ' : '+');
  };
  EXPECT_EQ(host.run({},
                     [&](Services& sv) {
                       Activity kit(sv);
                       sv.graphicsScreen();
                       for (;;) {
                         kit.roundTune();
                         ++tunes;
                         kit.awaitPlayAgain();
                       }
                     }),
            0);
  EXPECT_EQ(tunes, 2);
  ASSERT_EQ(notes_at_wait.size(), 2u);
  EXPECT_GE(notes_at_wait[0], 6u) << "the tune's six notes came before the prompt";
  EXPECT_GE(notes_at_wait[1] - notes_at_wait[0], 6u);
}

// An activity with a round of its own: each miss calls on_miss as its buzz begins, and its round's
// end counts its own questions over the screen it leaves.
TEST(ActivityKit, OnMissComesWithEachBuzzAndARoundOfItsOwnEndsWithItsCount) {
  HeadlessHost host;
  host.keysWhenWaiting("xy7+");
  std::vector<int> misses_at_buzz;  // buzzes sounded when on_miss was called
  std::string score;
  const int status = host.run({}, [&](Services& sv) {
    Activity kit(sv);
    Answer answer;
    answer.key = '7';
    answer.show = [&sv](bool shown) { drawBigGlyph(sv, kDigitX, kDigitY, shown ? '7' : ' ', kBigScale, kWhite); };
    answer.on_miss = [&] { misses_at_buzz.push_back(countTones(host, 50)); };
    answer.show(true);
    EXPECT_EQ(kit.awaitKey(answer), 2);
    kit.roundEnd(3, 25);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(misses_at_buzz, (std::vector<int>{1, 2}));
  EXPECT_EQ(host.rowText(22), "   You got 3 of 25 right first time!");
  EXPECT_EQ(digitShown(host), '7') << "the round's end leaves the screen as the activity drew it";
}

}  // namespace
}  // namespace playden::activity
