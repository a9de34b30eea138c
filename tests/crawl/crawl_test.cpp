// CRAWL1 on the headless host: whole rounds played by reading the caterpillar, misses with the
// shaking head and the blinking hint, the turn to the lower row, the cocoon and the butterfly, and
// leaving with '+' or Esc wherever it waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "services/clock.h"
#include "tests/crawl/crawl_player.h"

namespace playden::crawl_test {
namespace {

int runCrawl(HeadlessHost& host) { return host.run(kCrawlProgram); }

constexpr int kBuzzHz = 50;

// The tones of three ticks while the questions were asked: one for each letter that grew.
std::vector<int> letterTones(HeadlessHost& host, int64_t until_ns) {
  std::vector<int> tones;
  for (const SpeakerEvent& e : host.speakerEvents()) {
    const int64_t length_ns = e.end_ns - e.start_ns;
    if (e.start_ns > until_ns) break;
    if (length_ns > ticksToNs(2.8) && length_ns < ticksToNs(3.2)) tones.push_back(static_cast<int>(e.freq_hz));
  }
  return tones;
}

int countTones(HeadlessHost& host, int freq_hz) {
  const auto& events = host.speakerEvents();
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const SpeakerEvent& e) {
    return std::abs(static_cast<int>(e.freq_hz) - freq_hz) <= 2;
  }));
}

// What a round showed at its questions and its end.
struct RoundSeen {
  std::vector<std::string> letters_at_question;  // the segments' letters at each question
  std::vector<int> head_at_question;             // the head's place, -1 where none was seen
  std::string score, marks_at_end, letters_at_end;
  bool butterfly_flew = false, cocoon_hung = false;
  int64_t questions_until_ns = 0;  // the last moment the question was on the screen
};

int headPlace(const HeadlessHost& host) {
  for (int place = 1; place <= Crawl::kLetters; ++place) {
    if (headAt(host, place)) return place;
  }
  return -1;
}

// Plays one round: `keys_for(letter)` gives the keys typed at the question for `letter` (the
// last of them right), then leaves at the round's end.
RoundSeen playRound(HeadlessHost& host, const std::function<std::string(char)>& keys_for) {
  RoundSeen seen;
  std::string pending;
  host.on_poll = [&](HeadlessHost& h) {
    if (screenOf(h) == Screen::Question) seen.questions_until_ns = h.nowNs();
    // The cocoon where the head was, and while it hangs, the butterfly's white body passing the
    // line between the rows' tops.
    const bool cocoon_there = h.pixel(17, 84) == activity::kWhite || h.pixel(17, 84) == activity::kCyan;
    if (!cocoon_there || screenOf(h) == Screen::Question) return;
    seen.cocoon_hung = true;
    for (int x = 60; x < 300 && !seen.butterfly_flew; ++x) seen.butterfly_flew = h.pixel(x, 72) == activity::kWhite;
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    if (!pending.empty()) {
      const char key = pending.front();
      pending.erase(0, 1);
      return h.type(static_cast<uint8_t>(key));
    }
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::Question: {
        seen.letters_at_question.push_back(lettersShown(h));
        seen.head_at_question.push_back(headPlace(h));
        pending = keys_for(wantedLetter(h));
        if (pending.empty()) return;
        const char key = pending.front();
        pending.erase(0, 1);
        return h.type(static_cast<uint8_t>(key));
      }
      case Screen::RoundEnd:
        seen.score = h.rowText(22);
        seen.marks_at_end = marksShown(h);
        seen.letters_at_end = lettersShown(h);
        return h.type('+');
      case Screen::Other: break;
    }
  };
  EXPECT_EQ(runCrawl(host), 0);
  return seen;
}

TEST(CrawlRound, TheAlphabetRightGrowsTheCaterpillarAlongBothRowsToTheButterfly) {
  HeadlessHost host("", 7);
  // Small letters and capitals both answer.
  const RoundSeen seen = playRound(
      host, [](char letter) { return std::string(1, letter % 2 ? letter : static_cast<char>(letter - 'A' + 'a')); });
  ASSERT_EQ(seen.letters_at_question.size(), 25u);
  for (int n = 0; n < 25; ++n) {
    SCOPED_TRACE("question " + std::to_string(n + 1));
    EXPECT_EQ(seen.letters_at_question[n], std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, n + 1));
    EXPECT_EQ(seen.head_at_question[n], n + 1) << "the head leads, one place past the last segment";
  }
  // The upper row ends with M; N lies under it, and Z at the lower row's left.
  const Crawl::Place m = Crawl::placeOf(12), n = Crawl::placeOf(13), a = Crawl::placeOf(0), z = Crawl::placeOf(25);
  EXPECT_EQ(n.x, m.x);
  EXPECT_GT(n.y, m.y);
  EXPECT_EQ(z.x, a.x);
  EXPECT_LT(Crawl::placeOf(26).x, z.x) << "the head at Z has its cell left of the lower row";

  EXPECT_TRUE(seen.cocoon_hung);
  EXPECT_TRUE(seen.butterfly_flew);
  EXPECT_EQ(seen.score, "   You got 25 of 25 right first time!");
  EXPECT_EQ(seen.letters_at_end, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(seen.marks_at_end, std::string(26, '*'));

  // A tone for each letter, each higher than the one before, and never the buzz.
  const std::vector<int> tones = letterTones(host, seen.questions_until_ns);
  ASSERT_EQ(tones.size(), 25u);
  EXPECT_NEAR(tones.front(), 277, 2);
  EXPECT_NEAR(tones.back(), 1109, 2);
  EXPECT_TRUE(std::is_sorted(tones.begin(), tones.end(), std::less_equal<>()) &&
              std::adjacent_find(tones.begin(), tones.end()) == tones.end());
  EXPECT_EQ(countTones(host, kBuzzHz), 0);
}

}  // namespace
}  // namespace playden::crawl_test

namespace playden::crawl_test {
namespace {

// Two misses at C: each buzzes and shakes the head (its two other frames), and then C blinks in
// the head's cell until it is pressed; one miss at P; the rest right. Those two segments are
// rings at the end, and the score counts the others.
TEST(CrawlRound, MissesBuzzAndShakeTheHeadThenTheLetterBlinksWhereItWillGrow) {
  HeadlessHost host("", 11);
  host.stop_when_waiting_for_key = false;  // the hint's waits let time pass untyped
  host.time_limit_seconds = 600;
  std::string hint_seen;      // what the head's cell showed at the hint's waits: 'C', or 'h' for the head
  std::set<int> head_shifts;  // where the face's middle stood while C was asked
  int waits_at_hint = 0;
  bool at_c = false;
  RoundSeen seen;
  host.on_poll = [&](HeadlessHost& h) {
    if (!at_c) return;
    const Crawl::Place p = Crawl::placeOf(2);
    for (int dx = -2; dx <= 2; dx += 2) {
      // The eye's white moves with the head.
      if (h.pixel(p.x + 15 + dx, p.y + 7) == activity::kWhite &&
          h.pixel(p.x + 15 + dx + 4, p.y + 7) != activity::kWhite)
        head_shifts.insert(dx);
    }
  };
  int misses_typed = 0;
  bool hinting = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::RoundEnd:
        seen.score = h.rowText(22);
        seen.marks_at_end = marksShown(h);
        return h.type(keys::kEsc);
      case Screen::Other: return;
      case Screen::Question: break;
    }
    if (hinting) {
      // The hint: it blinks a while, then it is pressed.
      const SegmentShown shown = segmentAt(h, 2);
      hint_seen += shown.letter == 'C' ? 'C' : headAt(h, 2) ? 'h' : '?';
      if (++waits_at_hint < 30) return;
      hinting = false;
      at_c = false;
      return h.type('c');
    }
    const char wanted = wantedLetter(h);
    at_c = wanted == 'C';
    if (wanted == 'P' && misses_typed == 2) {
      ++misses_typed;
      return h.type('q');
    }
    if (wanted != 'C') return h.type(static_cast<uint8_t>(wanted));
    ++misses_typed;
    hinting = misses_typed == 2;
    h.type(misses_typed == 1 ? 'x' : '7');
  };
  EXPECT_EQ(runCrawl(host), 0);
  EXPECT_EQ(countTones(host, kBuzzHz), 3);
  EXPECT_EQ(seen.score, "   You got 23 of 25 right first time!");
  EXPECT_EQ(seen.marks_at_end, "**o************o**********");
  EXPECT_EQ(hint_seen.find('?'), std::string::npos) << hint_seen;
  EXPECT_GE(std::count(hint_seen.begin(), hint_seen.end(), 'C'), 5) << hint_seen;
  EXPECT_GE(std::count(hint_seen.begin(), hint_seen.end(), 'h'), 5) << hint_seen;
  EXPECT_EQ(head_shifts, (std::set<int>{-2, 0, 2})) << "the head shook both ways";
}

// '+' and Esc leave with status 0 at the title, at a question and at the round's end.
TEST(CrawlRound, PlusOrEscLeavesAtTheTitleAQuestionAndTheRoundsEnd) {
  for (const uint16_t leave : {keys::kPlus, keys::kEsc}) {
    for (const Screen where : {Screen::Title, Screen::Question, Screen::RoundEnd}) {
      SCOPED_TRACE("screen " + std::to_string(static_cast<int>(where)) + " key " + std::to_string(leave));
      HeadlessHost host;
      Screen left_at = Screen::Other;
      host.on_key_wait = [&](HeadlessHost& h) {
        const Screen screen = screenOf(h);
        // The question where it leaves is the turn's, past M.
        if (screen == where && (where != Screen::Question || wantedLetter(h) == 'N')) {
          left_at = screen;
          return h.type(leave);
        }
        h.type(screen == Screen::Question ? static_cast<uint8_t>(wantedLetter(h)) : keys::kSpace);
      };
      EXPECT_EQ(runCrawl(host), 0);
      EXPECT_FALSE(host.stoppedWaitingForKey());
      EXPECT_EQ(left_at, where);
    }
  }
}

// Keys typed while the caterpillar crawls are dropped: only a key pressed at the question counts.
TEST(CrawlRound, KeysTypedWhileItCrawlsAreDropped) {
  HeadlessHost host;
  int questions = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Title) return h.type(' ');
    if (screen != Screen::Question || ++questions > 1) return;
    h.type('B');
    h.type('C');  // typed ahead, during B's crawl
  };
  runCrawl(host);
  EXPECT_TRUE(host.stoppedWaitingForKey());
  EXPECT_EQ(lettersShown(host), "AB");
  EXPECT_EQ(marksShown(host), "**");
}

}  // namespace
}  // namespace playden::crawl_test
