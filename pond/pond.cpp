#include "pond/pond.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace playden {

namespace {
using activity::kBigScale;
using activity::kColumns;
using activity::kWhite;

constexpr std::string_view kTitle = "FROGS IN THE POND";
constexpr std::string_view kQuestionText = "How many frogs are still on the lily pads?";
constexpr int kQuestionRow = activity::kScoreRow;

constexpr uint16_t kDigitKeys[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// The pond across the lower half: the bank's edge, then little waves down to row 21, in rows clear
// of the pads and the frogs sitting on them, so that nothing still ever overlaps them.
constexpr int kBankY = 96;
constexpr int kWaveRowY[] = {101, 137, 143, 149, 155, 160};
constexpr int kWaveStepPx = 40;
// Everything a leap can touch, from the top of its highest frame to the water's last row.
constexpr int kSceneTopY = 80;
constexpr int kSceneBottomY = 164;

// The pads in a row, centred; a frog sits on each, its feet on the pad's rim.
constexpr int kPadY = 126;
constexpr int kPadStepPx = 34;
constexpr int kFrogY = kPadY - pond_art::kFrogHeight;
constexpr int kFrogInsetPx = (pond_art::kPadWidth - pond_art::kFrogWidth) / 2;

// A leap: up off the pad, high in the air, then head first into the water in front of the pads,
// each frame a little further right, so the frog flies in an arc. The splash is where it went in.
struct Offset {
  int dx, dy;
};
constexpr Offset kLeapFrames[pond_art::kJumpFrames] = {{2, -12}, {5, -24}, {8, 134 - kFrogY}};
constexpr Offset kSplashAt = {4, 136 - kFrogY};
static_assert(kPondMaxFrogs * kPadStepPx - (kPadStepPx - pond_art::kPadWidth) <= activity::kScreenWidthPx,
              "nine pads fit across the screen");

// The answer, in large digits in the sky above the pond.
constexpr int kAnswerSidePx = 8 * kBigScale;
constexpr int kAnswerX = (activity::kScreenWidthPx - kAnswerSidePx) / 2;
constexpr int kAnswerY = 44;

// Paces, in clock ticks (18.2 a second).
constexpr int kLookTicks = 18;  // the frogs all sitting before the first one jumps
constexpr int kLeapFrameTicks = 3;
constexpr int kSplashTicks = 6;
constexpr int kBetweenLeapsTicks = 9;

// The splash: a quick tumble of high and low tones falling away, like water thrown up.
constexpr int kSplashHz[] = {1800, 600, 1500, 500, 1200, 420, 900, 320};
constexpr double kSplashToneTicks = 0.5;
// The croak: a short low tone while the frog blinks, then a rest before the next frog.
constexpr int kCroakHz = 120;
constexpr int kCroakTicks = 4;
constexpr int kCroakBlinkTicks = 2;  // the frog gone, then back, for half the croak each
constexpr int kCroakRestTicks = 4;

int below(const std::function<float()>& random, int n) {
  return std::clamp(static_cast<int>(random() * static_cast<float>(n)), 0, n - 1);
}

// `text` on `row`, or, when it is longer than the screen is wide, on `row` and the next, broken
// at the blank nearest its middle.
void printQuestion(Services& sv, int row, std::string_view text) {
  if (static_cast<int>(text.size()) <= kColumns) {
    activity::printCentred(sv, row, text);
    activity::clearRow(sv, row + 1);
    return;
  }
  std::size_t cut = std::string_view::npos;
  for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
    const auto off_middle = [&](std::size_t a) {
      return a > text.size() / 2 ? a - text.size() / 2 : text.size() / 2 - a;
    };
    if (at <= static_cast<std::size_t>(kColumns) && text.size() - at - 1 <= static_cast<std::size_t>(kColumns) &&
        (cut == std::string_view::npos || off_middle(at) < off_middle(cut))) {
      cut = at;
    }
  }
  activity::printCentred(sv, row, text.substr(0, cut));
  activity::printCentred(sv, row + 1, cut == std::string_view::npos ? "" : text.substr(cut + 1));
}
}  // namespace

std::vector<PondQuestion> dealPondRound(const std::function<float()>& random) {
  std::vector<PondQuestion> round;
  const auto asked = [&round](int frogs, int left) {
    return std::any_of(round.begin(), round.end(),
                       [&](const PondQuestion& q) { return q.frogs == frogs && q.left == left; });
  };
  while (static_cast<int>(round.size()) < activity::kQuestionsPerRound) {
    PondQuestion question;
    question.frogs = kPondMinFrogs + below(random, kPondMaxFrogs - kPondMinFrogs + 1);
    question.left = below(random, question.frogs + 1);  // from all of them to none
    // A question asked already gives way to the next one not asked (more left, then more frogs),
    // so a round is dealt in ten draws whatever the random numbers are.
    while (asked(question.frogs, question.left)) {
      if (++question.left > question.frogs) {
        question.frogs = question.frogs == kPondMaxFrogs ? kPondMinFrogs : question.frogs + 1;
        question.left = 0;
      }
    }
    // Which frogs go, and in what order: the first of the pads shuffled.
    std::vector<int> pads(static_cast<std::size_t>(question.frogs));
    for (int pad = 0; pad < question.frogs; ++pad) pads[static_cast<std::size_t>(pad)] = pad;
    for (int n = question.frogs - 1; n > 0; --n) {
      std::swap(pads[static_cast<std::size_t>(n)], pads[static_cast<std::size_t>(below(random, n + 1))]);
    }
    pads.resize(static_cast<std::size_t>(question.frogs - question.left));
    question.jumpers = std::move(pads);
    round.push_back(std::move(question));
  }
  return round;
}

void Pond::run() {
  sv_.randomize();
  sv_.dataPicture(art_.title);
  sv_.dataPicture(art_.frog);
  sv_.dataPicture(art_.jump);
  sv_.dataPicture(art_.pad);
  sv_.dataPicture(art_.splash);
  sv_.dataPicture(art_.water);
  kit_.setAnswerKeys(kDigitKeys);
  kit_.title(kTitle, art_.title);
  std::vector<PondQuestion> round;
  kit_.playRounds([&](activity::Activity& kit, int question) {
    if (question == 0) round = dealPondRound([this] { return sv_.random(); });
    return askQuestion(kit, round[static_cast<std::size_t>(question)]);
  });
}

bool Pond::askQuestion(activity::Activity& round, const PondQuestion& question) {
  frogs_ = question.frogs;
  sitting_.fill(false);
  std::fill_n(sitting_.begin(), frogs_, true);
  drawPond();
  round.pause(kLookTicks);
  for (const int pad : question.jumpers) jump(pad);
  printQuestion(sv_, kQuestionRow, kQuestionText);

  activity::Answer answer;
  answer.key = static_cast<uint16_t>('0' + question.left);
  answer.show = [this, left = question.left](bool shown) { showAnswer(left, shown); };
  answer.touch_x = kAnswerX, answer.touch_y = kAnswerY;
  answer.touch_width = kAnswerSidePx, answer.touch_height = kAnswerSidePx;
  answer.before_hint = [this] { croak(); };
  return round.ask(answer);
}

// --- The pond -------------------------------------------------------------------------------

int Pond::padX(int pad) const {
  const int row_width = frogs_ * kPadStepPx - (kPadStepPx - pond_art::kPadWidth);
  return (activity::kScreenWidthPx - row_width) / 2 + pad * kPadStepPx;
}

int Pond::frogX(int pad) const { return padX(pad) + kFrogInsetPx; }

void Pond::drawPond() {
  // On the question's cleared screen: nothing to erase first.
  drawScene({0, kSceneTopY, activity::kScreenWidthPx, kSceneBottomY - kSceneTopY});
}

void Pond::redrawWithin(Box box) {
  const int left = std::max(0, box.x), right = std::min(activity::kScreenWidthPx, box.x + box.width);
  const int top = std::max(kSceneTopY, box.y), bottom = std::min(kSceneBottomY, box.y + box.height);
  if (right <= left || bottom <= top) return;
  activity::fillBox(sv_, left, top, right - left, bottom - top, activity::kBlack);
  drawScene({left, top, right - left, bottom - top});
}

void Pond::drawScene(Box box) {
  // Whatever meets the box is drawn whole: nothing still overlaps anything else, so that changes
  // nothing outside the box.
  if (kBankY >= box.y && kBankY < box.y + box.height)
    sv_.drawLine(box.x, kBankY, box.x + box.width - 1, kBankY, kWhite);
  for (int row = 0; row < static_cast<int>(std::size(kWaveRowY)); ++row) {
    // Each row's waves a little further along than the last row's.
    for (int x = row * 17 % kWaveStepPx; x + pond_art::kWaterWidth <= activity::kScreenWidthPx; x += kWaveStepPx) {
      if (box.meets({x, kWaveRowY[row], pond_art::kWaterWidth, pond_art::kWaterHeight})) {
        sv_.putPicture(x, kWaveRowY[row], art_.water, PutMode::Copy);
      }
    }
  }
  for (int pad = 0; pad < frogs_; ++pad) {
    if (box.meets(padBox(pad))) sv_.putPicture(padX(pad), kPadY, art_.pad, PutMode::Copy);
    if (sitting_[static_cast<std::size_t>(pad)] && box.meets(frogBox(pad))) {
      sv_.putPicture(frogX(pad), kFrogY, art_.frog, PutMode::Copy);
    }
  }
}

Pond::Box Pond::padBox(int pad) const { return {padX(pad), kPadY, pond_art::kPadWidth, pond_art::kPadHeight}; }

Pond::Box Pond::frogBox(int pad) const { return {frogX(pad), kFrogY, pond_art::kFrogWidth, pond_art::kFrogHeight}; }

void Pond::jump(int pad) {
  sitting_[static_cast<std::size_t>(pad)] = false;
  redrawWithin(frogBox(pad));
  const int x = frogX(pad);
  for (int frame = 1; frame <= pond_art::kJumpFrames; ++frame) {
    const Offset at = kLeapFrames[frame - 1];
    const Box leap = {x + at.dx, kFrogY + at.dy, pond_art::kJumpWidth, pond_art::kJumpHeight};
    sv_.putPicture(leap.x, leap.y, art_.frame(pond_art::Group::jump, frame), PutMode::Copy);
    sv_.tickCounterWait(kLeapFrameTicks - 1);
    redrawWithin(leap);
  }
  const Box splash = {x + kSplashAt.dx, kFrogY + kSplashAt.dy, pond_art::kSplashWidth, pond_art::kSplashHeight};
  sv_.putPicture(splash.x, splash.y, art_.splash, PutMode::Copy);
  splashSound();
  sv_.tickCounterWait(kSplashTicks - 1);
  redrawWithin(splash);
  sv_.tickCounterWait(kBetweenLeapsTicks - 1);
}

void Pond::splashSound() {
  for (const int hz : kSplashHz) sv_.playTone(hz, kSplashToneTicks);
}

void Pond::croak() {
  for (int pad = 0; pad < frogs_; ++pad) {
    if (!sitting_[static_cast<std::size_t>(pad)]) continue;
    sv_.playTone(kCroakHz, kCroakTicks);
    sitting_[static_cast<std::size_t>(pad)] = false;
    redrawWithin(frogBox(pad));
    sv_.tickCounterWait(kCroakBlinkTicks - 1);
    sitting_[static_cast<std::size_t>(pad)] = true;
    redrawWithin(frogBox(pad));
    sv_.tickCounterWait(kCroakTicks - kCroakBlinkTicks - 1);
    sv_.tickCounterWait(kCroakRestTicks - 1);
  }
}

void Pond::showAnswer(int answer, bool shown) {
  activity::drawBigGlyph(sv_, kAnswerX, kAnswerY, static_cast<uint8_t>(shown ? '0' + answer : ' '), kBigScale, kWhite);
}

const ProgramEntry kPondProgram = {
    "POND",
    "usage: POND\n"
    "  Frogs in the pond: some of the frogs on the lily pads jump into the water; press the digit\n"
    "  of how many are still sitting. Ten questions a round.\n"
    "  Press '+' or Esc to stop.\n",
    pondData, [](Services& services) { Pond(services).run(); }};

}  // namespace playden
