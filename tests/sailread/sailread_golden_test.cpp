// SAILREAD's screens against their reference images (tests/golden/sailread-*.png): the title, the
// first word, the border with 1, 13 and 26 rewards, the walkers crossing, and the screen after the
// ending. Each is the screen at the first polling point of a fixed game where its moment has come.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "tests/sailread/sailread_player.h"
#include "tests/support/golden.h"

namespace playden::sailread_test {
namespace {

// Dolch words a child learns first.
const std::vector<std::string> kWords = {"a",      "and",   "away", "big",  "blue", "can", "come", "down", "find",
                                         "for",    "funny", "go",   "help", "here", "in",  "is",   "it",   "jump",
                                         "little", "look",  "make", "me",   "my",   "not", "one",  "play"};

struct Moment {
  const HeadlessHost& host;
  int words_shown;   // words shown so far, the one on screen included
  int screens_seen;  // distinct screens since the last word was shown
};
using MomentCheck = std::function<bool(const Moment&)>;

// Plays with "+" to every word and renders the screen as soon as `moment` holds.
std::optional<Frame> screenAt(const MomentCheck& moment) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", kWords);
  HeadlessHost host("1", 23);
  host.setDirectory(folder.path());
  int words_shown = 0, screens_seen = 0;
  test_support::ScreenUpdates updates;
  std::optional<Frame> shot;
  auto look = [&](HeadlessHost& h) {
    if (shot) return;
    if (updates.changedSinceLastLook(h)) ++screens_seen;
    if (!moment({h, words_shown, screens_seen})) return;
    shot = renderConsole(h.console());
    throw ProgramEnd{0};
  };
  host.on_poll = look;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (h.keyWaits() > 1) {
      ++words_shown;
      screens_seen = 0;
    }
    look(h);
    if (words_shown < 40) h.type(h.keyWaits() == 1 ? ' ' : '+');
  };
  runSailread(host);
  return shot;
}

// During the ending's walk (the border gone, the background blue again): all that is drawn lies
// within 40 pixels across, so the two walkers overlap.
bool walkersMeet(const Moment& m) {
  if (m.words_shown != 26 || m.host.console().gfx_background != 1) return false;
  int left = kScreenWidth, right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (m.host.pixel(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return right >= 0 && right - left < 40;
}

TEST(SailreadGolden, TitleFirstWordBorderWalkAndAfterTheEnding) {
  const Tables tables = builtinTables();
  auto filled = [&](const Moment& m) {
    int n = 0;
    for (const Cell& c : tables.cells) n += cellFilled(m.host, c);
    return n;
  };
  const struct {
    const char* image;
    MomentCheck moment;
  } cases[] = {
      {"sailread-title", [](const Moment& m) { return m.host.screenHas("press a key to begin"); }},
      {"sailread-first-word", [](const Moment& m) { return m.words_shown == 1; }},
      {"sailread-border-1", [&](const Moment& m) { return m.words_shown == 2 && filled(m) == 1; }},
      {"sailread-border-13", [&](const Moment& m) { return m.words_shown == 14 && filled(m) == 13; }},
      // The 26th picture is in; the ending has not changed the background yet.
      {"sailread-border-26", [&](const Moment& m) { return m.words_shown == 26 && filled(m) == 26; }},
      // The first crossing, as the walkers meet half way, and two steps on.
      {"sailread-walk-crossing-1", [&](const Moment& m) { return walkersMeet(m); }},
      {"sailread-walk-crossing-2",
       [&, met_at = 0](const Moment& m) mutable {
         if (met_at == 0 && walkersMeet(m)) met_at = m.screens_seen;
         return met_at != 0 && m.screens_seen == met_at + 2;
       }},
      {"sailread-after-ending", [](const Moment& m) { return m.words_shown == 27; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    const std::optional<Frame> shot = screenAt(c.moment);
    ASSERT_TRUE(shot.has_value()) << "the moment never came";
    EXPECT_TRUE(test_support::frameMatchesGolden(*shot, c.image));
  }
}

}  // namespace
}  // namespace playden::sailread_test
