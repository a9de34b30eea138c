#include "racer/racer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace playden {

namespace {
using activity::kBlack;
using activity::kWhite;

// The track: each lane a road between two white lines, the finish line across both, and the
// chequered flag beside it between the lanes.
constexpr int kBlueRoadTopY = 28, kBlueRoadBottomY = 61;
constexpr int kChildRoadTopY = 120, kChildRoadBottomY = 153;
constexpr int kFinishX = 272;
constexpr int kSignFacePx = racer_art::kSignWidth;  // the square above its post
constexpr int kFlagX = 290, kFlagY = 80;
constexpr int kCarHeightPx = racer_art::kCarHeight;
static_assert(Racer::carX(Racer::kSteps) < kFinishX && Racer::carX(Racer::kSteps) + racer_art::kCarWidth > kFinishX + 8,
              "at the last step a car stands past the finish line");
static_assert(Racer::kChildCarY + kCarHeightPx < kChildRoadBottomY &&
                  Racer::kBlueCarY + kCarHeightPx < kBlueRoadBottomY,
              "each car on its road");

// A step of the child's car: six frames of four pixels, each with a tone of the engine rising.
constexpr int kChildFrames = 6;
constexpr int kEngineBaseHz = 160;
constexpr int kEngineRiseHz = 40;
constexpr double kEngineToneTicks = 1;
// A step of the blue car: three frames of eight pixels, one clock tick each, without a sound, so
// the child hears only their own car.
constexpr int kBlueFrames = 3;
static_assert(Racer::kStepPx % kChildFrames == 0 && Racer::kStepPx % kBlueFrames == 0, "whole pixels a frame");

// A wrong key: the engine sputters, two low tones.
constexpr int kSputterHz[2] = {80, 55};
constexpr double kSputterTicks[2] = {3, 4};
// A race lost: a falling figure.
constexpr int kFallingHz[4] = {523, 440, 349, 262};
constexpr double kFallingTicks[4] = {3, 3, 3, 7};

// After the second miss at a sign its letter blinks, each half this long, until it is pressed.
constexpr int kMissesBeforeHint = 2;
constexpr uint32_t kBlinkTicks = 5;

// The keys a touch screen's key row offers at a letter sign and at a digit sign.
constexpr std::array<uint16_t, 26> kLetterKeys = [] {
  std::array<uint16_t, 26> keys{};
  for (int i = 0; i < 26; ++i) keys[i] = static_cast<uint16_t>('A' + i);
  return keys;
}();
constexpr std::array<uint16_t, 10> kDigitKeys = [] {
  std::array<uint16_t, 10> keys{};
  for (int i = 0; i < 10; ++i) keys[i] = static_cast<uint16_t>('0' + i);
  return keys;
}();
}  // namespace

int Racer::nextPaceMs(int pace_ms, bool child_won) {
  return std::clamp(pace_ms + (child_won ? -kPaceChangeMs : kPaceChangeMs), kFastestPaceMs, kSlowestPaceMs);
}

void Racer::run() {
  loadPictures();
  child_.picture = art_.car;
  blue_.picture = art_.bluecar;
  kit_.title(kTitle, art_.title);
  for (;;) raceEnd(race());
}

void Racer::loadPictures() {
  sv_.dataPicture(art_.car);
  sv_.dataPicture(art_.bluecar);
  sv_.dataPicture(art_.flag);
  sv_.dataPicture(art_.finish);
  sv_.dataPicture(art_.sign);
  sv_.dataPicture(art_.title);
}

// --- The race -------------------------------------------------------------------------------

Racer::Winner Racer::race() {
  sv_.clearScreen();
  drawTrack();
  chooseSigns();
  child_.step = 0;
  blue_.step = 0;
  sv_.putPicture(carX(0), child_.y, child_.picture, PutMode::Copy);
  sv_.putPicture(carX(0), blue_.y, blue_.picture, PutMode::Copy);
  race_start_tick_ = sv_.tickCount();
  uint32_t blue_due = blueStepTick(1, pace_ms_);
  while (child_.step < kSteps) {
    showSign(true);
    offerSignKeys();
    sv_.flushKeyboard();
    int misses = 0;
    bool hint_shown = true;
    uint32_t blink_due = 0;  // while the hint blinks
    for (;;) {
      const uint32_t now = raceTicks();
      if (now >= blue_due) {
        moveBlueCar();
        if (blue_.step == kSteps) return Winner::Blue;
        blue_due = blueStepTick(blue_.step + 1, pace_ms_);
        continue;
      }
      const bool blinking = misses >= kMissesBeforeHint;
      if (blinking && now >= blink_due) {
        hint_shown = !hint_shown;
        showSign(hint_shown);
        blink_due = now + kBlinkTicks;
        continue;
      }
      // Asleep until a key, the blue car's next step or the hint's next blink (the wait rounded
      // up, so that it never ends a tick early).
      const uint32_t next = blinking ? std::min(blue_due, blink_due) : blue_due;
      const uint16_t key = sv_.waitKeyFor(Services::msOfTicks(next - now));
      if (key == keys::kNone) continue;
      if (key == keys::kPlus || key == keys::kEsc) sv_.end();
      if (activity::keyAnswers(key, signs_[child_.step])) break;
      sputter();
      if (++misses == kMissesBeforeHint) {
        // The sign itself types its key now, for a child on a tablet.
        sv_.touchPixels(kSignX, kSignY, kSignFacePx, kSignFacePx, signs_[child_.step]);
        blink_due = raceTicks();
      }
    }
    sv_.clearTouchAreas();
    showSign(true);
    moveChildCar();
  }
  return Winner::Child;
}

void Racer::drawTrack() {
  for (const int y : {kBlueRoadTopY, kBlueRoadBottomY, kChildRoadTopY, kChildRoadBottomY}) {
    sv_.drawLine(0, y, activity::kScreenWidthPx - 1, y, kWhite);
  }
  sv_.putPicture(kFinishX, kBlueRoadTopY + 1, art_.finish, PutMode::Copy);
  sv_.putPicture(kFinishX, kChildRoadTopY + 1, art_.finish, PutMode::Copy);
  sv_.putPicture(kFlagX, kFlagY, art_.flag, PutMode::Copy);
  sv_.putPicture(kSignX, kSignY, art_.sign, PutMode::Copy);
}

void Racer::chooseSigns() {
  // Letters first, then digits, none twice in a race.
  std::array<uint16_t, 26> letters = kLetterKeys;
  std::array<uint16_t, 10> digits = kDigitKeys;
  auto draw = [this](auto& pool, int drawn) {
    const int left = static_cast<int>(pool.size()) - drawn;
    const int pick = drawn + std::min(left - 1, static_cast<int>(sv_.random() * static_cast<float>(left)));
    std::swap(pool[drawn], pool[pick]);
    return pool[drawn];
  };
  for (int i = 0; i < kSteps; ++i) signs_[i] = i < kLetterSigns ? draw(letters, i) : draw(digits, i - kLetterSigns);
}

void Racer::showSign(bool shown) {
  if (shown) {
    activity::drawBigGlyph(sv_, kGlyphX, kGlyphY, static_cast<uint8_t>(signs_[child_.step]), activity::kBigScale,
                           kWhite);
  } else {
    activity::fillBox(sv_, kGlyphX, kGlyphY, 8 * activity::kBigScale, 8 * activity::kBigScale, kBlack);
  }
}

void Racer::offerSignKeys() {
  std::vector<uint16_t> offered;
  if (child_.step < kLetterSigns) {
    offered.assign(kLetterKeys.begin(), kLetterKeys.end());
  } else {
    offered.assign(kDigitKeys.begin(), kDigitKeys.end());
  }
  offered.push_back(keys::kPlus);
  offered.push_back(keys::kEsc);
  sv_.offerKeys(offered);
}

void Racer::moveChildCar() { slideCar(child_, kChildFrames, true); }

void Racer::moveBlueCar() { slideCar(blue_, kBlueFrames, false); }

void Racer::slideCar(Car& car, int frames, bool engine) {
  const int frame_px = kStepPx / frames;
  for (int f = 0; f < frames; ++f) {
    const int x = carX(car.step) + frame_px * f;
    sv_.putPicture(x + frame_px, car.y, car.picture, PutMode::Copy);
    activity::fillBox(sv_, x, car.y, frame_px, kCarHeightPx, kBlack);  // where its tail was
    if (engine) {
      sv_.playTone(kEngineBaseHz + kEngineRiseHz * (f + 1), kEngineToneTicks);
    } else {
      sv_.tickCounterWait(0);
    }
  }
  ++car.step;
  // Keys typed while the car moved are dropped.
  sv_.flushKeyboard();
}

void Racer::sputter() {
  for (int n = 0; n < 2; ++n) sv_.playTone(kSputterHz[n], kSputterTicks[n]);
  kit_.pause(static_cast<int>(kSputterTicks[1]) - 1);
}

void Racer::fallingFigure() {
  for (int n = 0; n < 4; ++n) sv_.playTone(kFallingHz[n], kFallingTicks[n]);
  kit_.pause(static_cast<int>(kFallingTicks[3]) - 1);
}

void Racer::raceEnd(Winner winner) {
  sv_.clearTouchAreas();
  showSign(false);
  activity::printCentred(sv_, activity::kScoreRow, winner == Winner::Child ? kChildWins : kBlueWins);
  if (winner == Winner::Child) {
    kit_.roundTune();
  } else {
    fallingFigure();
  }
  kit_.awaitPlayAgain();
  pace_ms_ = nextPaceMs(pace_ms_, winner == Winner::Child);
}

// --- The race's clock -----------------------------------------------------------------------

uint32_t Racer::raceTicks() { return sv_.tickCount() - race_start_tick_; }

uint32_t Racer::blueStepTick(int step, int pace_ms) { return Services::ticksInMs(int64_t{step} * pace_ms); }

const ProgramEntry kRacerProgram = {"RACER",
                                    "usage: RACER\n"
                                    "  The letter race: press the letter or digit on the road sign to move your\n"
                                    "  car to the flag before the blue car gets there.\n"
                                    "  Press '+' or Esc to quit.\n",
                                    racerData, [](Services& services) { Racer(services).run(); }};

}  // namespace playden
