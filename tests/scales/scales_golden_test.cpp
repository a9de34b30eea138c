// SCALES's screens against their references (tests/golden/scales-*.png): the title, a question of
// each kind, the beam at its stop either way, the wobble and the level balance of equal sides, the
// second miss's hint with its word blinked off, and the round's end. A round is played right (two
// misses at a question where asked) and the screen is taken at the first moment that holds.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "services/render.h"
#include "tests/scales/scales_player.h"
#include "tests/support/golden.h"

namespace playden::scales_test {
namespace {

// What the round has come to when a moment is looked for.
struct Progress {
  int question = -1;  // from 0, once a question was read
  std::optional<Question> asked;
  bool answered = false;
  int misses = 0;
};
using Moment = std::function<bool(const HeadlessHost&, const Progress&)>;

// Plays with seed `seed`, missing twice at question `miss_at` (-1: never), and renders the screen
// at the first polling point or key wait where `moment` holds.
std::optional<Frame> screenAt(uint32_t seed, int miss_at, const Moment& moment) {
  HeadlessHost host({}, seed);
  host.stop_when_waiting_for_key = false;
  host.time_limit_seconds = 600;
  std::optional<Frame> shot;
  Progress progress;
  auto look = [&](HeadlessHost& h) {
    if (shot || !moment(h, progress)) return;
    shot = renderConsole(h.console());
    throw ProgramEnd{0};
  };
  host.on_poll = look;
  host.on_key_wait = [&](HeadlessHost& h) {
    const Screen screen = screenOf(h);
    if (screen == Screen::Question) {
      const int question = static_cast<int>(stars(h).find('o'));
      if (question != progress.question) progress = {question, questionShown(h), false, 0};
    }
    look(h);
    if (screen == Screen::Title || screen == Screen::RoundEnd) return h.type(' ');
    if (screen != Screen::Question) return;
    const int question = progress.question;
    if (!progress.asked || progress.answered) return;
    const Side side = progress.asked->heavier();
    if (question == miss_at && progress.misses < 2) {
      ++progress.misses;
      return h.type(side == Side::Left ? keys::kRight : keys::kLeft);
    }
    if (question == miss_at && h.seconds() < 30) return;  // the hint blinks a while
    progress.answered = true;
    h.type(keyFor(side));
  };
  host.run(kScalesProgram);
  return shot;
}

bool waitsOn(const HeadlessHost& h, Screen screen) { return screenOf(h) == screen; }

void expectShot(const std::optional<Frame>& shot, const std::string& name) {
  ASSERT_TRUE(shot) << name << ": the moment never came";
  EXPECT_TRUE(test_support::frameMatchesGolden(*shot, name));
}

constexpr uint32_t kSeed = 7;

TEST(ScalesGolden, TitleAndAQuestionOfEachKind) {
  expectShot(screenAt(kSeed, -1, [](const HeadlessHost& h, const Progress&) { return waitsOn(h, Screen::Title); }),
             "scales-title");
  expectShot(screenAt(kSeed, -1,
                      [](const HeadlessHost& h, const Progress& p) {
                        return p.question == 0 && p.asked && waitsOn(h, Screen::Question);
                      }),
             "scales-equal-blocks");
  expectShot(screenAt(kSeed, -1,
                      [](const HeadlessHost& h, const Progress& p) {
                        return p.question >= 5 && p.asked && p.asked->heavier() != Side::Same &&
                               waitsOn(h, Screen::Question);
                      }),
             "scales-numbered-blocks");
}

// The frame where the beam has come to its stop, or the wobble's widest swing.
Moment tiltReached(Side side, int tilt) {
  return [side, tilt](const HeadlessHost& h, const Progress& p) {
    return p.answered && p.asked->heavier() == side && beamTilt(h) == tilt && screenOf(h) == Screen::Question;
  };
}

TEST(ScalesGolden, TheBeamTippedLeftTippedRightWobblingAndLevel) {
  expectShot(screenAt(kSeed, -1, tiltReached(Side::Left, 16)), "scales-tipped-left");
  expectShot(screenAt(kSeed, -1, tiltReached(Side::Right, -16)), "scales-tipped-right");
  expectShot(screenAt(kSeed, -1, tiltReached(Side::Same, 4)), "scales-wobble");
  expectShot(screenAt(kSeed, -1,
                      [](const HeadlessHost& h, const Progress& p) {
                        return !p.answered && p.asked && p.asked->heavier() == Side::Same &&
                               waitsOn(h, Screen::Question);
                      }),
             "scales-level");
}

TEST(ScalesGolden, TheHintWithItsWordBlinkedOffAndTheRoundsEnd) {
  expectShot(screenAt(kSeed, 0,
                      [](const HeadlessHost& h, const Progress& p) {
                        return p.misses == 2 && !p.answered && screenOf(h) == Screen::Question &&
                               h.rowText(23) != "     <- left    = same    right ->";
                      }),
             "scales-hint");
  expectShot(screenAt(kSeed, 0, [](const HeadlessHost& h, const Progress&) { return waitsOn(h, Screen::RoundEnd); }),
             "scales-round-end");
}

}  // namespace
}  // namespace playden::scales_test
