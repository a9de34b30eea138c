// CRAWL1's screens against their reference images (tests/golden/crawl-*.png): the title, the
// first question, a right answer's crawl, the second miss's hint, the turn down at M, the
// caterpillar on both rows, the butterfly in flight and the round's end. Each is the screen at the first polling point
// of a fixed round (two misses at C, the rest right) where its moment has come.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/crawl/crawl_player.h"
#include "tests/support/golden.h"

namespace playden::crawl_test {
namespace {

struct Round {
  bool key_wait = false;  // the moment is a wait for a key
  int hint_waits = 0;     // waits at C's hint so far
  int flight_updates = 0;
};
using MomentCheck = std::function<bool(const HeadlessHost&, const Round&)>;

std::optional<Frame> screenAt(const MomentCheck& moment) {
  HeadlessHost host("", 3);
  host.stop_when_waiting_for_key = false;
  host.time_limit_seconds = 600;
  Round round;
  int misses = 0;
  test_support::ScreenUpdates updates;
  std::optional<Frame> shot;
  const auto check = [&](HeadlessHost& h) {
    if (shot || !moment(h, round)) return;
    shot = renderConsole(h.console());
    throw ProgramEnd{0};
  };
  host.on_poll = [&](HeadlessHost& h) {
    round.key_wait = false;
    // The cocoon open: its top torn away, its bottom still there.
    const int cx = 5 + 12, cy = 84 + 22 - 44;
    const int body = h.pixel(cx, cy + 30);
    if (h.pixel(cx, cy + 10) == 0 && (body == activity::kWhite || body == activity::kCyan) &&
        updates.changedSinceLastLook(h)) {
      ++round.flight_updates;
    }
    check(h);
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    round.key_wait = true;
    check(h);
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::RoundEnd: return h.type('+');
      case Screen::Other: return;
      case Screen::Question: break;
    }
    if (misses == 2 && lettersShown(h).size() <= 3) {
      if (++round.hint_waits < 10) return;
      ++misses;
      return h.type('C');
    }
    const char wanted = wantedLetter(h);
    if (wanted == 'C' && misses < 2) {
      ++misses;
      return h.type('x');
    }
    h.type(static_cast<uint8_t>(wanted));
  };
  host.run(kCrawlProgram);
  return shot;
}

TEST(CrawlGolden, TitleQuestionCrawlHintBothRowsButterflyAndRoundEnd) {
  const struct {
    const char* image;
    MomentCheck moment;
  } cases[] = {
      {"crawl-title", [](const HeadlessHost& h, const Round& r) { return r.key_wait && screenOf(h) == Screen::Title; }},
      {"crawl-question",
       [](const HeadlessHost& h, const Round& r) { return r.key_wait && screenOf(h) == Screen::Question; }},
      // B's crawl, half way: B not yet grown and the head between its cells.
      {"crawl-right",
       [](const HeadlessHost& h, const Round&) {
         return screenOf(h) == Screen::Question && lettersShown(h) == "A" && !headAt(h, 1);
       }},
      // The hint's C in the head's cell.
      {"crawl-hint", [](const HeadlessHost& h,
                        const Round& r) { return r.key_wait && r.hint_waits > 0 && segmentAt(h, 2).letter == 'C'; }},
      {"crawl-both-rows",
       [](const HeadlessHost& h, const Round& r) {
         return r.key_wait && screenOf(h) == Screen::Question && wantedLetter(h) == 'T';
       }},
      // M's crawl, half way: the head turning down between the rows.
      {"crawl-turn",
       [](const HeadlessHost& h, const Round&) {
         return screenOf(h) == Screen::Question && lettersShown(h) == "ABCDEFGHIJKL" && !headAt(h, 12);
       }},
      {"crawl-butterfly", [](const HeadlessHost&, const Round& r) { return r.flight_updates >= 20; }},
      {"crawl-round-end",
       [](const HeadlessHost& h, const Round& r) { return r.key_wait && screenOf(h) == Screen::RoundEnd; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    const std::optional<Frame> shot = screenAt(c.moment);
    ASSERT_TRUE(shot.has_value()) << "the moment never came";
    EXPECT_TRUE(test_support::frameMatchesGolden(*shot, c.image));
  }
}

}  // namespace
}  // namespace playden::crawl_test
