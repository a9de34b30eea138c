// TILEHUNT's screens against their reference images (tests/golden/tilehunt-*.png): the title,
// the board through a set's moments, and each level's parade. Each is the screen at the first
// polling point of a fixed game where its moment has come.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/support/golden.h"
#include "tests/support/recorders.h"
#include "tests/tilehunt/tilehunt_player.h"

namespace playden::tilehunt_test {
namespace {

// Short words a child learns first: the pictures show them as a child would see them.
const std::vector<std::string> kWords = {"sun",  "cat",  "dog",  "hat",  "red",  "big",  "run",
                                         "jump", "look", "play", "blue", "tree", "fish", "cake",
                                         "milk", "ball", "duck", "star", "boat", "frog"};

struct Moment {
  HeadlessHost& host;
  const Player& player;
  const test_support::BandRecorder& parade;  // the parade's frames (rows 100 to 119)
};
using MomentCheck = std::function<bool(const Moment&)>;

// Plays a game of `level` without a mistake and renders the screen as soon as `moment` holds.
std::optional<Frame> screenAt(int level, const MomentCheck& moment) {
  test_support::WordFolder folder;
  folder.writeWords("TILE" + std::to_string(level) + ".WRD", kWords);
  HeadlessHost host(std::to_string(level), 17);
  host.setDirectory(folder.path());
  Player player(host);
  test_support::BandRecorder parade(host, 100, 20);
  const Moment now{host, player, parade};
  std::optional<Frame> shot;
  host.on_poll = [&](HeadlessHost& h) {
    parade.watch();
    if (!moment(now)) return;
    shot = renderConsole(h.console());
    throw ProgramEnd{0};
  };
  playGames(host, player, 1);
  return shot;
}

bool allClosed(const Player& player) {
  for (int n = 1; n <= 4; ++n) {
    if (!player.closed(n)) return false;
  }
  return true;
}

// The background colour while the first match fanfare blinks (blue, the level's own, comes first).
constexpr int kFanfareColour = 4;  // red

TEST(TilehuntGolden, TitleBoardPreviewFanfareAndFoundBox) {
  bool blinked = false;
  const struct {
    const char* image;
    MomentCheck moment;
  } cases[] = {
      {"tilehunt-title", [](const Moment& m) { return m.host.screenHas("press a key to begin"); }},
      // Box 1 open for its look, the others closed.
      {"tilehunt-preview", [](const Moment& m) { return m.player.shownWord(1) && m.player.target().empty(); }},
      // All four closed and the word to find below them.
      {"tilehunt-board", [](const Moment& m) { return !m.player.target().empty() && allClosed(m.player); }},
      {"tilehunt-fanfare", [](const Moment& m) { return m.host.console().gfx_background == kFanfareColour; }},
      // As the blinking ends: the found box gone, its word in its place and on the line below.
      {"tilehunt-found",
       [&blinked](const Moment& m) {
         const int background = m.host.console().gfx_background;
         blinked = blinked || background != 1;
         return blinked && background == 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    const std::optional<Frame> shot = screenAt(1, c.moment);
    ASSERT_TRUE(shot.has_value()) << "the moment never came";
    EXPECT_TRUE(test_support::frameMatchesGolden(*shot, c.image));
  }
}

TEST(TilehuntGolden, FirstFrameOfEachLevelsParade) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::optional<Frame> shot = screenAt(level, [](const Moment& m) { return !m.parade.showings().empty(); });
    ASSERT_TRUE(shot.has_value()) << "no parade";
    EXPECT_TRUE(test_support::frameMatchesGolden(*shot, "tilehunt-parade-" + std::to_string(level)));
  }
}

}  // namespace
}  // namespace playden::tilehunt_test
