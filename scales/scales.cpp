#include "scales/scales.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "services/charset.h"
#include "services/picture.h"

namespace playden {

namespace scales {

namespace {

// A draw of 0 to n - 1.
int below(const std::function<float()>& random, int n) {
  return std::clamp(static_cast<int>(random() * static_cast<float>(n)), 0, n - 1);
}

int weightOf(const std::vector<int>& blocks) { return std::accumulate(blocks.begin(), blocks.end(), 0); }

Question dealEqualBlocks(const std::function<float()>& random, bool same) {
  const int left = 1 + below(random, kMostEqualBlocks);
  int right = left;
  if (!same) {
    right = 1 + below(random, kMostEqualBlocks - 1);  // any count but the left's
    if (right >= left) ++right;
  }
  return {false, std::vector<int>(static_cast<std::size_t>(left), 1),
          std::vector<int>(static_cast<std::size_t>(right), 1)};
}

std::vector<int> numberedPan(const std::function<float()>& random) {
  std::vector<int> blocks(static_cast<std::size_t>(1 + below(random, kMostNumberedBlocks)));
  for (int& weight : blocks) weight = 1 + below(random, kHeaviestBlock);
  std::sort(blocks.begin(), blocks.end());  // so that a question is known again whatever the order
  return blocks;
}

// Pans drawn until they weigh the same or not, as asked; two pans of the same blocks are no
// question of adding up, so sides that weigh the same hold different blocks. About one draw in
// thirty weighs the same, so the loop ends quickly.
Question dealNumberedBlocks(const std::function<float()>& random, bool same) {
  for (;;) {
    Question question{true, numberedPan(random), numberedPan(random)};
    const bool equal = weightOf(question.left) == weightOf(question.right);
    if (same ? equal && question.left != question.right : !equal) return question;
  }
}

}  // namespace

Side Question::heavier() const {
  const int l = weightOf(left), r = weightOf(right);
  return l > r ? Side::Left : l < r ? Side::Right : Side::Same;
}

std::array<Question, activity::kQuestionsPerRound> dealRound(const std::function<float()>& random) {
  std::array<Question, activity::kQuestionsPerRound> round;
  for (int n = 0; n < activity::kQuestionsPerRound; ++n) {
    const auto dealt = round.begin() + n;
    do {
      const bool same = random() < kSameSidesChance;
      round[static_cast<std::size_t>(n)] =
          n < kEqualQuestions ? dealEqualBlocks(random, same) : dealNumberedBlocks(random, same);
    } while (std::find(round.begin(), dealt, round[static_cast<std::size_t>(n)]) != dealt);
  }
  return round;
}

std::vector<BlockPlace> blockPlaces(int blocks, bool numbered, int pan_x, int rim_y) {
  std::vector<BlockPlace> places;
  if (numbered) {
    const int width = blocks * kNumberedStepPx - (kNumberedStepPx - kNumberedBlockPx);
    for (int n = 0; n < blocks; ++n) {
      places.push_back({pan_x - width / 2 + n * kNumberedStepPx, rim_y - kNumberedBlockPx});
    }
    return places;
  }
  constexpr int kHeapRows[3] = {4, 3, 2};
  int left = blocks;
  for (int row = 0; row < 3 && left > 0; ++row) {
    const int in_row = std::min(left, kHeapRows[row]);
    const int width = in_row * kEqualStepPx - (kEqualStepPx - kEqualBlockPx);
    for (int n = 0; n < in_row; ++n) {
      places.push_back({pan_x - width / 2 + n * kEqualStepPx, rim_y - kEqualBlockPx - row * kEqualStepPx});
    }
    left -= in_row;
  }
  return places;
}

}  // namespace scales

namespace {

using activity::kBlack;
using activity::kCyan;
using activity::kMagenta;
using activity::kWhite;
using scales::Side;

// The balance: a post on a foot, a wedge on top of it under the beam's middle, and a pan hung by
// two strings from each end of the beam.
constexpr int kPostHalfPx = 3;
constexpr int kPostBottomPx = 148;
constexpr int kFootHalfPx = 36, kFootPx = 8;
constexpr int kWedgeHalfPx = 8, kWedgePx = 10;
constexpr int kStringSpreadPx = 40;
constexpr int kPanHalfWidthPx[] = {42, 41, 39, 36, 32, 26, 18};  // the bowl, rim first
constexpr int kMostTiltPx = 16;                                  // where the beam stops

// The tip: the beam goes down a step each frame with a falling glide, the same steps whichever
// way; the wobble rocks it a little each way and back to level with two tones in turn.
constexpr int kTipStepPx = 2;
constexpr double kTipFrameTicks = 2;
constexpr int kGlideTopHz = 660, kGlideStepHz = 40;  // 660 down to 380 Hz over the eight steps
constexpr int kWobbleTiltPx[] = {4, -4, 3, -3, 2, -2, 0};
constexpr int kWobbleHz[2] = {440, 494};
constexpr double kWobbleFrameTicks = 2;

// The title's picture: three blocks outweigh one.
constexpr int kTitleX = 16, kTitleY = 28, kTitleWidthPx = 288, kTitleHeightPx = 128;

constexpr uint16_t kSameKey = '=';
constexpr uint16_t kAnswerKeys[] = {keys::kLeft, kSameKey, keys::kRight};

uint16_t keyOf(Side side) { return side == Side::Left ? keys::kLeft : side == Side::Right ? keys::kRight : kSameKey; }

// What the balance is drawn with: lines and boxes of the four colours.
class Pen {
 public:
  virtual ~Pen() = default;
  virtual void line(int x1, int y1, int x2, int y2, int colour) = 0;
  void box(int x, int y, int width_px, int height_px, int colour) {
    for (int row = y; row < y + height_px; ++row) line(x, row, x + width_px - 1, row, colour);
  }
  void glyph(int x, int y, uint8_t ch, int scale, int colour) {
    for (int py = 0; py < 8 * scale; ++py) {
      const uint8_t bits = kPcFont8x8[ch][py / scale];
      for (int bit = 0; bit < 8; ++bit) {
        if ((bits & (0x80 >> bit)) != 0) line(x + bit * scale, y + py, x + bit * scale + scale - 1, y + py, colour);
      }
    }
  }
};

// Straight onto the screen, in the colours given, or all in the background to take away what
// the same drawing put there: a frame of the tip draws only the balance's own pixels twice.
class ScreenPen final : public Pen {
 public:
  ScreenPen(Services& sv, bool erasing) : sv_(sv), erasing_(erasing) {}
  void line(int x1, int y1, int x2, int y2, int colour) override {
    sv_.drawLine(x1, y1, x2, y2, erasing_ ? kBlack : colour);
  }

 private:
  Services& sv_;
  bool erasing_;
};

// Into a picture (the title's), width x height pixels showing the screen's from (x0, y0).
class PicturePen final : public Pen {
 public:
  PicturePen(int x0, int y0, int width_px, int height_px)
      : x0_(x0),
        y0_(y0),
        width_(width_px),
        height_(height_px),
        pixels_(static_cast<std::size_t>(width_px * height_px)) {}

  void line(int x1, int y1, int x2, int y2, int colour) override {
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = -(y2 > y1 ? y2 - y1 : y1 - y2);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    for (int error = dx + dy;;) {
      set(x1, y1, colour);
      if (x1 == x2 && y1 == y2) return;
      const int twice = 2 * error;
      if (twice >= dy) error += dy, x1 += sx;
      if (twice <= dx) error += dx, y1 += sy;
    }
  }

  std::vector<int16_t> picture() const {
    return activity::makePicture(width_, height_,
                                 [this](int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; });
  }

 private:
  void set(int x, int y, int colour) {
    x -= x0_, y -= y0_;
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = static_cast<uint8_t>(colour);
  }

  int x0_, y0_, width_, height_;
  std::vector<uint8_t> pixels_;
};

void drawBlock(Pen& pen, const scales::BlockPlace& at, bool numbered, int weight) {
  const int side = numbered ? scales::kNumberedBlockPx : scales::kEqualBlockPx;
  pen.box(at.x, at.y, side, side, kWhite);
  pen.box(at.x + 1, at.y + 1, side - 2, side - 2, kMagenta);
  if (numbered) {
    pen.glyph(at.x + scales::kDigitInsetPx, at.y + scales::kDigitInsetPx, static_cast<uint8_t>('0' + weight),
              scales::kDigitScale, kWhite);
  } else {
    pen.line(at.x + 3, at.y + 3, at.x + side - 5, at.y + 3, kWhite);  // the light on its top
  }
}

// A pan hung from the beam's end at (end_x, end_y), with its blocks.
void drawPan(Pen& pen, int end_x, int end_y, const std::vector<int>& blocks, bool numbered) {
  const int rim_y = end_y + scales::kPanDropPx;
  pen.line(end_x, end_y, end_x - kStringSpreadPx, rim_y, kWhite);
  pen.line(end_x, end_y, end_x + kStringSpreadPx, rim_y, kWhite);
  pen.box(end_x - 1, end_y - 1, 3, 3, kMagenta);  // the hook
  int row = 0;
  for (const int half : kPanHalfWidthPx) pen.box(end_x - half, rim_y + row++, 2 * half + 1, 1, kCyan);
  const auto places = scales::blockPlaces(static_cast<int>(blocks.size()), numbered, end_x, rim_y);
  for (std::size_t n = 0; n < places.size(); ++n) drawBlock(pen, places[n], numbered, blocks[n]);
}

void drawBalanceOn(Pen& pen, const scales::Question& question, int tilt_px) {
  using scales::kPivotX, scales::kPivotY, scales::kBeamHalfPx;
  pen.box(kPivotX - kPostHalfPx, kPivotY, 2 * kPostHalfPx, kPostBottomPx - kPivotY, kCyan);
  pen.box(kPivotX - kFootHalfPx, kPostBottomPx, 2 * kFootHalfPx, kFootPx, kMagenta);
  pen.box(kPivotX - kFootHalfPx, kPostBottomPx, 2 * kFootHalfPx, 1, kCyan);
  for (int row = 0; row < kWedgePx; ++row) {
    const int half = row * kWedgeHalfPx / kWedgePx;
    pen.box(kPivotX - half, kPivotY + row, 2 * half + 1, 1, kMagenta);
  }
  const int left_y = kPivotY + tilt_px, right_y = kPivotY - tilt_px;
  for (int thick = -1; thick <= 1; ++thick) {
    pen.line(kPivotX - kBeamHalfPx, left_y + thick, kPivotX + kBeamHalfPx, right_y + thick, kWhite);
  }
  drawPan(pen, kPivotX - kBeamHalfPx, left_y, question.left, question.numbered);
  drawPan(pen, kPivotX + kBeamHalfPx, right_y, question.right, question.numbered);
}

std::vector<int16_t> titlePicture() {
  PicturePen pen(kTitleX, kTitleY, kTitleWidthPx, kTitleHeightPx);
  drawBalanceOn(pen, {false, {1, 1, 1}, {1}}, kMostTiltPx);
  return pen.picture();
}

}  // namespace

Scales::Scales(Services& services) : sv_(services), kit_(services) {}

void Scales::run() {
  sv_.randomize();
  kit_.setAnswerKeys(kAnswerKeys);
  kit_.title("SCALES", titlePicture());
  kit_.playRounds([this](activity::Activity& round, int question) {
    if (question == 0) round_ = scales::dealRound([this] { return sv_.random(); });
    return ask(round, question);
  });
}

bool Scales::ask(activity::Activity& round, int question) {
  question_ = &round_[static_cast<std::size_t>(question)];
  drawn_tilt_px_.reset();  // the kit cleared the screen below the stars
  const Side heavier = question_->heavier();
  drawBalance(0);
  activity::printCentred(sv_, scales::kQuestionRow, scales::kQuestionText);
  activity::clearRow(sv_, scales::kChoicesRow);
  sv_.cursor(scales::kChoicesRow, scales::kChoicesColumn);
  sv_.printInRow(scales::kChoicesText);
  nameTouchPlaces();

  const scales::Word word = scales::wordOf(heavier);
  activity::Answer answer;
  answer.key = keyOf(heavier);
  if (heavier == Side::Same) answer.also_key = keys::kSpace;
  answer.show = [this, heavier](bool shown) { showWord(heavier, shown); };
  answer.touch_x = (scales::kChoicesColumn - 1 + word.offset) * 8;
  answer.touch_y = (scales::kChoicesRow - 1) * 8;
  answer.touch_width = word.length * 8;
  answer.touch_height = 8;

  const int misses = round.awaitKey(answer);
  if (heavier == Side::Same) {
    wobble();
  } else {
    tip(heavier);
  }
  round.celebrate(answer);
  return misses == 0;
}

void Scales::drawBalance(int tilt_px) {
  if (drawn_tilt_px_) {
    ScreenPen eraser(sv_, true);
    drawBalanceOn(eraser, *question_, *drawn_tilt_px_);
  }
  ScreenPen pen(sv_, false);
  drawBalanceOn(pen, *question_, tilt_px);
  drawn_tilt_px_ = tilt_px;
}

void Scales::tip(Side side) {
  const int down = side == Side::Left ? 1 : -1;
  for (int step = 1; step * kTipStepPx <= kMostTiltPx; ++step) {
    // The tone waits for the one before it, so each frame stands as long as its tone.
    sv_.playTone(kGlideTopHz - kGlideStepHz * (step - 1), kTipFrameTicks);
    drawBalance(down * step * kTipStepPx);
  }
}

void Scales::wobble() {
  int n = 0;
  for (const int tilt : kWobbleTiltPx) {
    sv_.playTone(kWobbleHz[n++ % 2], kWobbleFrameTicks);
    drawBalance(tilt);
  }
}

void Scales::showWord(Side side, bool shown) {
  const scales::Word word = scales::wordOf(side);
  sv_.cursor(scales::kChoicesRow, scales::kChoicesColumn + word.offset);
  sv_.printInRow(shown ? std::string_view(scales::kChoicesText)
                             .substr(static_cast<std::size_t>(word.offset), static_cast<std::size_t>(word.length))
                       : std::string(static_cast<std::size_t>(word.length), ' '));
}

// Where a tap types an answer: each pan with its blocks and strings, the post, and the answers'
// words on row 23.
void Scales::nameTouchPlaces() {
  constexpr int kPanTouchTopPx = activity::kQuestionTopPx + 24;
  constexpr int kPanTouchBottomPx = scales::kPivotY + scales::kPanDropPx + 10;
  constexpr int kPanTouchHalfPx = scales::kPanHalfPx + 4;
  constexpr int kPostTouchHalfPx = 20;
  for (const Side side : {Side::Left, Side::Right}) {
    const int pan_x = scales::kPivotX + (side == Side::Left ? -scales::kBeamHalfPx : scales::kBeamHalfPx);
    sv_.touchPixels(pan_x - kPanTouchHalfPx, kPanTouchTopPx, 2 * kPanTouchHalfPx, kPanTouchBottomPx - kPanTouchTopPx,
                    keyOf(side));
  }
  sv_.touchPixels(scales::kPivotX - kPostTouchHalfPx, kPanTouchTopPx, 2 * kPostTouchHalfPx,
                  kPostBottomPx + kFootPx - kPanTouchTopPx, kSameKey);
  for (const Side side : {Side::Left, Side::Same, Side::Right}) {
    const scales::Word word = scales::wordOf(side);
    sv_.touchCells(scales::kChoicesRow, scales::kChoicesColumn + word.offset, word.length, keyOf(side));
  }
}

const ProgramEntry kScalesProgram = {"SCALES",
                                     "usage: SCALES\n"
                                     "  The balance: blocks in two pans, and the child says which side is heavier\n"
                                     "  with the Left arrow, the Right arrow or '=' (Space too).\n",
                                     scalesData, [](Services& services) { Scales(services).run(); }};

}  // namespace playden
