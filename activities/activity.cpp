#include "activities/activity.h"

#include <string>
#include <vector>

#include "services/charset.h"
#include "services/picture.h"

namespace playden::activity {

namespace {
// The right answer's figure: three rising tones, the same in every activity (D, F sharp and A,
// notes the round's tune never plays, so each can be told apart by ear and by a test).
constexpr int kFigureHz[3] = {587, 740, 880};
constexpr double kFigureTicks[3] = {2, 2, 4};
constexpr int kBuzzHz = 50;  // the games' low buzz
constexpr double kBuzzTicks = 9;
// A right step of a longer answer: a short tone rising with the step.
constexpr int kStepBaseHz = 440;
constexpr int kStepRiseHz = 40;
constexpr double kStepTicks = 2;
// The round's end: a tune of our own, in the foreground.
constexpr std::string_view kRoundEndTune = "MF T150 O3 L8 C E G O4 C4 O3 G8 O4 C2";
constexpr double kRoundEndTuneTicks = 22;  // how long it sounds, so no key typed during it counts

constexpr int kFlashes = 2;
constexpr int kFlashTicks = 3;          // each half of a flash
constexpr int kBlinkTicks = 5;          // each half of a blink while a question waits
constexpr int kNextQuestionTicks = 17;  // the 18th tick change: one second
constexpr int kMissesBeforeHint = 2;

constexpr std::string_view kStartPrompt = "Press a key to start";
constexpr std::string_view kAgainPrompt = "Press a key to play again, or + to stop";

// The stars of row 1: 8 x 8 each, one cell between two, centred.
constexpr int kStarStepPx = 16;
constexpr int kFirstStarX = (kScreenWidthPx - kQuestionsPerRound * kStarStepPx) / 2 + 4;
// clang-format off
constexpr uint8_t kHollowStar[8] = {
    0b00010000,
    0b00101000,
    0b11000110,
    0b01000100,
    0b00101000,
    0b01010100,
    0b11000110,
    0b00000000,
};
constexpr uint8_t kFilledStar[8] = {
    0b00010000,
    0b00111000,
    0b11111110,
    0b01111100,
    0b00111000,
    0b01101100,
    0b11000110,
    0b00000000,
};
// clang-format on
constexpr int kStarColour = kWhite;
constexpr int kDotColour = kMagenta;

}  // namespace

// --- Drawing --------------------------------------------------------------------------------

void drawBigGlyph(Services& sv, int x, int y, uint8_t ch, int scale, int colour) {
  // Drawn as runs of one colour along each row of the glyph, each run a line `scale` times over:
  // a handful of lines where a picture of the whole square would be built and read pixel by pixel.
  for (int row = 0; row < 8; ++row) {
    const uint8_t bits = kPcFont8x8[ch][row];
    for (int start = 0; start < 8;) {
      const bool lit = (bits & (0x80 >> start)) != 0;
      int end = start + 1;
      while (end < 8 && ((bits & (0x80 >> end)) != 0) == lit) ++end;
      for (int line = 0; line < scale; ++line) {
        const int line_y = y + row * scale + line;
        sv.drawLine(x + start * scale, line_y, x + end * scale - 1, line_y, lit ? colour : kBlack);
      }
      start = end;
    }
  }
}

void drawBigText(Services& sv, int x, int y, std::string_view text, int scale, int colour) {
  for (const char ch : text) {
    drawBigGlyph(sv, x, y, static_cast<uint8_t>(ch), scale, colour);
    x += 8 * scale;
  }
}

void fillBox(Services& sv, int x, int y, int width_px, int height_px, int colour) {
  if (width_px <= 0) return;
  for (int line = 0; line < height_px; ++line) sv.drawLine(x, y + line, x + width_px - 1, y + line, colour);
}

void frameBox(Services& sv, int x, int y, int width_px, int height_px, int colour) {
  const int right = x + width_px - 1, bottom = y + height_px - 1;
  sv.drawLine(x, y, right, y, colour);
  sv.drawLine(x, bottom, right, bottom, colour);
  sv.drawLine(x, y, x, bottom, colour);
  sv.drawLine(right, y, right, bottom, colour);
}

void clearRow(Services& sv, int row) { fillBox(sv, 0, (row - 1) * 8, kScreenWidthPx, 8, kBlack); }

void printCentred(Services& sv, int row, std::string_view text) {
  clearRow(sv, row);
  const std::string_view shown = text.substr(0, kColumns);
  sv.cursor(row, 1 + (kColumns - static_cast<int>(shown.size())) / 2);
  sv.printInRow(shown);
}

bool keyAnswers(uint16_t key, uint16_t wanted) {
  const auto lower = [](uint16_t k) { return k >= 'A' && k <= 'Z' ? static_cast<uint16_t>(k - 'A' + 'a') : k; };
  return lower(key) == lower(wanted);
}

// --- The round ------------------------------------------------------------------------------

Activity::Activity(Services& sv) : sv_(sv) {}

void Activity::setAnswerKeys(std::span<const uint16_t> keys) { answer_keys_ = keys; }

bool Activity::isLeaveKey(uint16_t key) const { return key == keys::kPlus || key == keys::kEsc; }

void Activity::leave() { sv_.end(); }

void Activity::offerAnswerKeys() {
  std::vector<uint16_t> offered(answer_keys_.begin(), answer_keys_.end());
  offered.push_back(keys::kPlus);
  offered.push_back(keys::kEsc);
  sv_.offerKeys(offered);
}

uint16_t Activity::waitAnyKey() {
  sv_.flushKeyboard();
  sv_.clearTouchAreas();
  sv_.touchAnywhere(keys::kSpace);
  sv_.offerKeys({keys::kSpace, keys::kPlus, keys::kEsc});
  const uint16_t key = sv_.waitKey();
  if (isLeaveKey(key)) leave();
  sv_.clearTouchAreas();
  return key;
}

void Activity::title(std::string_view name, std::span<const int16_t> picture) {
  sv_.graphicsScreen();
  sv_.setColours(kBackground, kPalette);
  constexpr int kNameTopPx = 24;
  drawBigText(sv_, (kScreenWidthPx - bigTextWidthPx(name, kTitleScale)) / 2, kNameTopPx, name, kTitleScale, kWhite);
  if (picture.size() >= 2) {
    const int width = picture[0] / 2, height = picture[1];
    constexpr int kPictureMiddlePx = 104;
    sv_.putPicture((kScreenWidthPx - width) / 2, kPictureMiddlePx - height / 2, picture, PutMode::Copy);
  }
  printCentred(sv_, kPromptRow, kStartPrompt);
  waitAnyKey();
}

void Activity::playRounds(const std::function<bool(Activity&, int)>& ask) {
  for (;;) {
    sv_.clearScreen();
    right_first_time_ = 0;
    stars_.fill(Star::Hollow);
    drawStars();
    for (int question = 0; question < kQuestionsPerRound; ++question) {
      clearQuestionArea();
      const bool first_try = ask(*this, question);
      if (first_try) ++right_first_time_;
      stars_[question] = first_try ? Star::Filled : Star::Dot;
      drawStar(question, stars_[question]);
      pause(kNextQuestionTicks);
    }
    roundEnd();
  }
}

void Activity::roundEnd() {
  clearBelowStars();
  roundEnd(right_first_time_, kQuestionsPerRound);
}

void Activity::roundEnd(int right_first_time, int questions) {
  printCentred(
      sv_, kScoreRow,
      "You got " + std::to_string(right_first_time) + " of " + std::to_string(questions) + " right first time!");
  roundTune();
  awaitPlayAgain();
}

void Activity::roundTune() {
  sv_.playTune(kRoundEndTune);
  pause(static_cast<int>(kRoundEndTuneTicks));
}

void Activity::awaitPlayAgain() {
  printCentred(sv_, kPromptRow, kAgainPrompt);
  waitAnyKey();
}

void Activity::drawStars() {
  for (int question = 0; question < kQuestionsPerRound; ++question) drawStar(question, stars_[question]);
}

void Activity::drawStar(int question, Star star) {
  const uint8_t* rows = star == Star::Filled ? kFilledStar : kHollowStar;
  const auto picture = makePicture(8, 8, [&](int x, int y) {
    if ((rows[y] & (0x80 >> x)) != 0) return kStarColour;
    // The dot sits in the hollow star's middle.
    if (star == Star::Dot && ((y == 3 && x >= 2 && x <= 4) || (y == 4 && x == 3))) return kDotColour;
    return kBlack;
  });
  sv_.putPicture(kFirstStarX + kStarStepPx * question, (kStarsRow - 1) * 8, picture, PutMode::Copy);
}

void Activity::setQuestionArea(int x, int y, int width_px, int height_px) {
  area_x_ = x, area_y_ = y, area_width_px_ = width_px, area_height_px_ = height_px;
}

void Activity::clearQuestionArea() {
  // Only the box questions draw in: a round of ten blanks far fewer pixels than ten whole screens.
  fillBox(sv_, area_x_, area_y_, area_width_px_, area_height_px_, kBlack);
  sv_.clearTouchAreas();
}

void Activity::clearBelowStars() {
  fillBox(sv_, 0, kQuestionTopPx, kScreenWidthPx, kScreenHeightPx - kQuestionTopPx, kBlack);
  sv_.clearTouchAreas();
}

// --- A question's answer --------------------------------------------------------------------

bool Activity::ask(const Answer& answer) {
  const int misses = awaitKey(answer);
  celebrate(answer);
  return misses == 0;
}

int Activity::awaitKey(const Answer& answer) {
  offerAnswerKeys();
  sv_.flushKeyboard();
  int misses = 0;
  bool blinking = false;  // the hint, after the second miss
  bool on = true;
  // The blink keeps its own time: a half ends when its ticks are over, however many keys came
  // meanwhile, so a child pressing wrong keys fast still sees the hint come and go.
  uint32_t turn_at = sv_.tickCount() + kBlinkTicks;
  for (;;) {
    const std::function<void(bool)>* blink = blinking                     ? &answer.show
                                             : answer.blink_while_waiting ? &answer.blink_while_waiting
                                                                          : nullptr;
    uint16_t key = keys::kNone;
    if (blink == nullptr) {
      key = sv_.waitKey();
    } else {
      // Blinks while it waits: reading the tick counter makes an empty key poll sleep until the
      // next tick, so the wait wakes once a tick and no more.
      if (sv_.tickCount() >= turn_at) {
        on = !on;
        turn_at = sv_.tickCount() + kBlinkTicks;
      }
      (*blink)(on);
      while (key == keys::kNone && sv_.tickCount() < turn_at) key = sv_.readKey();
      if (key == keys::kNone) continue;
    }
    if (isLeaveKey(key)) leave();
    if (keyAnswers(key, answer.key) || (answer.also_key != 0 && key == answer.also_key)) {
      if (blink != nullptr) (*blink)(true);
      return misses;
    }
    buzz();
    if (answer.on_miss) answer.on_miss();
    ++misses;
    // Keys typed while the buzz sounded are dropped.
    pause(static_cast<int>(kBuzzTicks) - 1);
    if (misses == kMissesBeforeHint && !blinking) {
      if (answer.blink_while_waiting) answer.blink_while_waiting(true);
      if (answer.before_hint) {
        answer.before_hint();
        sv_.flushKeyboard();  // keys typed while the question worked the answer out
      }
      blinking = true;
      on = true;
      turn_at = sv_.tickCount() + kBlinkTicks;
      if (answer.touch_width > 0) {
        sv_.touchPixels(answer.touch_x, answer.touch_y, answer.touch_width, answer.touch_height, answer.key);
      }
    }
  }
}

void Activity::celebrate(const Answer& answer) {
  for (int n = 0; n < 3; ++n) sv_.playTone(kFigureHz[n], kFigureTicks[n]);
  for (int n = 0; n < kFlashes; ++n) {
    answer.show(false);
    sv_.tickCounterWait(kFlashTicks - 1);
    answer.show(true);
    sv_.tickCounterWait(kFlashTicks - 1);
  }
  sv_.flushKeyboard();
}

void Activity::stepTone(int step) { sv_.playTone(kStepBaseHz + kStepRiseHz * step, kStepTicks); }

void Activity::buzz() { sv_.playTone(kBuzzHz, kBuzzTicks); }

void Activity::pause(int ticks) {
  sv_.tickCounterWait(ticks);
  sv_.flushKeyboard();
}

}  // namespace playden::activity
