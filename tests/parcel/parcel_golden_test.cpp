// The parcel game's screens against their reference images (tests/golden/parcel-*.png): each
// edition's title, a turn's information lines, the parcel in flight, the beam reaching its state,
// and the last frame of each outcome. Each is the screen at the first polling point where its
// moment has come.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "services/render.h"
#include "tests/parcel/parcel_player.h"
#include "tests/support/golden.h"

namespace playden::parcel_test {
namespace {

constexpr int kKansas = 15;  // in the middle of the map: 22 pellets counting by twos

struct Play {
  int edition = 3;
  int presses = 0;   // spaces in the first turn
  bool send = true;  // then "G"
};
using Moment = std::function<bool(const HeadlessHost&)>;

// Plays the first turn for Kansas (editions 3 and 4) or the state chance picks, and renders the
// screen as soon as `moment` holds.
std::optional<Frame> screenAt(const Play& play, const Moment& moment) {
  HeadlessHost host({}, 5);
  std::optional<Frame> shot;
  auto look = [&](HeadlessHost& h) {
    if (shot || !moment(h)) return;
    shot = renderConsole(h.console());
    throw ProgramEnd{0};
  };
  int chooser_waits = 0, loop_waits = 0;
  host.on_poll = look;
  host.on_key_wait = [&](HeadlessHost& h) {
    look(h);
    switch (placeOf(h)) {
      case Place::Title: return h.type(' ');
      case Place::Chooser: return h.type(++chooser_waits < kKansas ? ' ' : 'g');
      case Place::MainLoop:
        ++loop_waits;
        if (loop_waits <= play.presses) return h.type(' ');
        if (loop_waits == play.presses + 1 && play.send) return h.type('g');
        return;
      case Place::Elsewhere: return;
    }
  };
  runParcel(host, play.edition);
  return shot;
}

// Counts the polls at which `is` holds after it did not, and holds at the n-th.
Moment nth(int n, std::function<bool(const HeadlessHost&)> is) {
  return [n, is, count = 0, before = false](const HeadlessHost& h) mutable {
    const bool now = is(h);
    if (now && !before) ++count;
    before = now;
    return now && count == n;
  };
}

TEST(ParcelGolden, TitlesTurnFlightBeamAndTheLastFrameOfEachOutcome) {
  const Tables tables = builtinTables();
  const State& kansas = tables.states[kKansas - 1];
  auto title = [](const HeadlessHost& h) { return placeOf(h) == Place::Title; };
  auto message = [](const char* text) { return [text](const HeadlessHost& h) { return outcomeShown(h) == text; }; };
  const struct {
    const char* image;
    Play play;
    Moment moment;
  } cases[] = {
      {"parcel-title-1", {1, 0, false}, title},
      {"parcel-title-2", {2, 0, false}, title},
      {"parcel-title-3", {3, 0, false}, title},
      {"parcel-title-4", {4, 0, false}, title},
      // Three presses into the turn: 6 of 22 pellets.
      {"parcel-turn", {3, 3, false}, [](const HeadlessHost& h) { return infoLines(h).current == 6; }},
      {"parcel-flight", {3, 11}, [&](const HeadlessHost& h) { return showsPicture(h, tables.parcel, 248, 92); }},
      {"parcel-beam", {3, 11}, message("Yippee! Hooray!")},
      {"parcel-success",
       {3, 11},
       [&](const HeadlessHost& h) {
         return outcomeShown(h) == "Yippee! Hooray!" && showsPicture(h, tables.parcel, kansas.x - 9, kansas.y - 10);
       }},
      {"parcel-too-much",
       {3, 20},
       nth(30,
           [&](const HeadlessHost& h) {
             return outcomeShown(h) == "Oh No! Too Much!" && showsPicture(h, tables.burst2, 220, 10);
           })},
      {"parcel-not-enough",
       {3, 0},
       nth(500, [](const HeadlessHost& h) { return outcomeShown(h) == "Oops! Not Enough!" && h.pixel(175, 51) == 2; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    const std::optional<Frame> shot = screenAt(c.play, c.moment);
    ASSERT_TRUE(shot.has_value()) << "the moment never came";
    EXPECT_TRUE(test_support::frameMatchesGolden(*shot, c.image));
  }
}

}  // namespace
}  // namespace playden::parcel_test
