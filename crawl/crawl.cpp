#include "crawl/crawl.h"

#include <cmath>
#include <string_view>

#include "services/charset.h"

namespace playden {

namespace {
using activity::kBlack;
using activity::kWhite;

constexpr std::string_view kTitle = "ABC CATERPILLAR";
constexpr std::string_view kQuestion = "What comes next?";

// The caterpillar's two rows: fourteen cells across the screen, the upper row's first and the
// lower row's last cell one in from the left, so that the head has room at the lower row's end.
constexpr int kLeftPx = 6;
constexpr int kUpperTopPx = 60;
constexpr int kLowerTopPx = 84;
constexpr int kCellPx = crawl_art::kSegmentWidth;
static_assert(kLeftPx + kCellPx * 14 <= activity::kScreenWidthPx, "fourteen cells fit across the screen");
static_assert(crawl_art::kHeadrWidth == kCellPx && crawl_art::kHeadlWidth == kCellPx, "a head takes one cell");

// The crawl: the head halfway for a moment, then in its new cell; the next letter is asked a
// second after the right key, as in every activity.
constexpr int kHalfwayTicks = 3;
constexpr int kNextLetterTicks = 13;
// A tone for each letter, a semitone higher each time: B sounds 277 Hz, Z 1109 Hz.
constexpr double kLetterBaseHz = 261.63;
constexpr double kLetterToneTicks = 3;
// A wrong key: each frame of the shake stays one to two ticks.
constexpr int kShakeFrameTicks = 1;

// The cocoon hangs where the head ended, over both rows; the butterfly comes out two seconds
// later and flies to the right edge, twelve pixels every one to two ticks, bobbing, for as long
// as its tune lasts.
constexpr int kCocoonX = kLeftPx - 1;
constexpr int kCocoonY = kLowerTopPx + crawl_art::kHeadlHeight - crawl_art::kCocoonHeight;
constexpr int kCurlTicks = 0;  // each segment curls away at the next tick
constexpr double kCurlToneTicks = 1;
constexpr int kCocoonTicks = 35;  // two seconds
constexpr int kFlightStartX = kCocoonX + crawl_art::kCocoonWidth + 2;
constexpr int kFlightStepPx = 12;
constexpr int kFlightTicks = 1;
constexpr int kFlightMiddleY = 70;
constexpr int kFlightBob[8] = {0, -6, -10, -6, 0, 6, 10, 6};
constexpr std::string_view kFlightTune = "MB T150 O4 L16 C E G > C < G E G > C E G > C8 < G C4";
// At the round's end the butterfly rests above the alphabet.
constexpr int kRestX = (activity::kScreenWidthPx - crawl_art::kButterflyWidth) / 2;
constexpr int kRestY = 24;

constexpr uint16_t kLetterKeys[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
                                    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

char letterOf(int index) { return static_cast<char>('A' + index); }
}  // namespace

Crawl::Place Crawl::placeOf(int place) {
  if (place < kUpperSegments) return {kLeftPx + kCellPx * (place + 1), kUpperTopPx, true};
  const int column = 2 * kUpperSegments - 1 - place;  // 12 under M, down to -1 past Z
  return {kLeftPx + kCellPx * (column + 1), kLowerTopPx, false};
}

void Crawl::run() {
  sv_.graphicsScreen();
  sv_.setColours(activity::kBackground, activity::kPalette);
  loadPictures();
  kit_.setAnswerKeys(kLetterKeys);
  kit_.title(kTitle, art_.title);
  for (;;) playRound();
}

void Crawl::loadPictures() {
  sv_.dataPicture(art_.segment);
  sv_.dataPicture(art_.headr);
  sv_.dataPicture(art_.headl);
  sv_.dataPicture(art_.headdown);
  sv_.dataPicture(art_.cocoon);
  sv_.dataPicture(art_.butterfly);
  sv_.dataPicture(art_.title);
}

void Crawl::playRound() {
  sv_.clearScreen();
  sv_.setColours(activity::kBackground, activity::kPalette);
  first_try_.fill(true);
  right_first_time_ = 0;
  drawSegment(0, true);
  head_ = 1;
  drawHead(head_, 1);
  activity::printCentred(sv_, activity::kScoreRow, kQuestion);
  for (int index = 1; index < kLetters; ++index) {
    first_try_[index] = askLetter(index);
    if (first_try_[index]) ++right_first_time_;
    growAndCrawl(index, first_try_[index]);
  }
  activity::clearRow(sv_, activity::kScoreRow);
  curlIntoCocoon();
  butterflyFlies();
  showResult();
  kit_.roundEnd(right_first_time_, kQuestions);
}

bool Crawl::askLetter(int index) {
  const Place head = placeOf(index);
  activity::Answer answer;
  answer.key = static_cast<uint16_t>(letterOf(index));
  answer.show = [this, index](bool shown) { drawHint(index, shown); };
  answer.touch_x = head.x, answer.touch_y = head.y, answer.touch_width = kCellPx, answer.touch_height = kCellPx;
  answer.on_miss = [this] { shakeHead(); };
  // A tap on the head types the letter wanted once it blinks there; before, the key row.
  return kit_.awaitKey(answer) == 0;
}

// The new segment takes the head's cell and the head moves one cell on: first halfway (turning
// down at the upper row's end), then into its cell.
void Crawl::growAndCrawl(int index, bool first_try) {
  const Place from = placeOf(index), to = placeOf(index + 1);
  sv_.playTone(Services::realToInteger(kLetterBaseHz * std::pow(2.0, index / 12.0)), kLetterToneTicks);
  const int halfway_x = (from.x + to.x) / 2, halfway_y = (from.y + to.y) / 2;
  const bool turn = from.upper != to.upper;
  if (turn) {
    eraseCell(from.x, from.y);
  } else {
    // Along a row the halfway head covers half of the old one's cell; the other half is blanked,
    // and the segment and the head drawn next cover the halfway one whole.
    const int trailing_x = to.x > from.x ? from.x : from.x + kCellPx / 2;
    activity::fillBox(sv_, trailing_x, from.y, kCellPx / 2, kCellPx, kBlack);
  }
  sv_.putPicture(halfway_x, halfway_y, turn ? art_.headdown : to.upper ? art_.headr[0] : art_.headl[0], PutMode::Copy);
  sv_.tickCounterWait(kHalfwayTicks);
  if (turn) eraseCell(halfway_x, halfway_y);  // it reaches into the gap between the rows
  drawSegment(index, first_try);
  head_ = index + 1;
  drawHead(head_, 1);
  kit_.pause(kNextLetterTicks);
}

void Crawl::shakeHead() {
  drawHead(head_, 2);
  sv_.tickCounterWait(kShakeFrameTicks);
  drawHead(head_, 3);
  sv_.tickCounterWait(kShakeFrameTicks);
  drawHead(head_, 1);
}

// The caterpillar curls up from its tail to its head, then hangs as a cocoon.
void Crawl::curlIntoCocoon() {
  for (int index = 0; index < kLetters; ++index) {
    const Place p = placeOf(index);
    eraseCell(p.x, p.y);
    sv_.playTone(Services::realToInteger(kLetterBaseHz * std::pow(2.0, (kLetters - index) / 12.0)), kCurlToneTicks);
    sv_.tickCounterWait(kCurlTicks);
  }
  const Place head = placeOf(head_);
  eraseCell(head.x, head.y);
  sv_.putPicture(kCocoonX, kCocoonY, art_.cocoon[0], PutMode::Copy);
  sv_.tickCounterWait(kCocoonTicks);
}

// Out of the opened cocoon and across the screen to a tune, wings up and down.
void Crawl::butterflyFlies() {
  sv_.putPicture(kCocoonX, kCocoonY, art_.cocoon[1], PutMode::Copy);
  sv_.playTune(kFlightTune);
  int step = 0;
  for (int x = kFlightStartX; x + crawl_art::kButterflyWidth <= activity::kScreenWidthPx; x += kFlightStepPx) {
    const int y = kFlightMiddleY + kFlightBob[step % std::size(kFlightBob)];
    const auto& wings = art_.butterfly[step % crawl_art::kButterflyFrames];
    // Drawn on empty background, so drawing it again in XOR mode takes it away.
    sv_.putPicture(x, y, wings, PutMode::Xor);
    sv_.tickCounterWait(kFlightTicks);
    sv_.putPicture(x, y, wings, PutMode::Xor);
    ++step;
  }
}

// The alphabet as the caterpillar carried it, each letter as it was answered, under the butterfly.
void Crawl::showResult() {
  // Only the opened cocoon is left on the screen after the flight.
  activity::fillBox(sv_, kCocoonX, kCocoonY, crawl_art::kCocoonWidth, crawl_art::kCocoonHeight, kBlack);
  sv_.putPicture(kRestX, kRestY, art_.butterfly[0], PutMode::Copy);
  for (int index = 0; index < kLetters; ++index) drawSegment(index, first_try_[index]);
}

// --- Drawing --------------------------------------------------------------------------------

void Crawl::drawSegment(int index, bool first_try) {
  const Place p = placeOf(index);
  sv_.putPicture(p.x, p.y, art_.segment[first_try ? 0 : 1], PutMode::Copy);
  drawLetter(p.x + kLetterOffsetX, p.y + kLetterOffsetY, letterOf(index), first_try ? kBlack : kWhite);
}

// The hint blinks in the head's cell, where the letter's segment will grow: the segment with its
// letter, then the head again.
void Crawl::drawHint(int index, bool shown) {
  if (!shown) return drawHead(index, 1);
  drawSegment(index, false);
}

void Crawl::drawHead(int place, int frame) {
  const Place p = placeOf(place);
  sv_.putPicture(p.x, p.y, p.upper ? art_.headr[frame - 1] : art_.headl[frame - 1], PutMode::Copy);
}

void Crawl::eraseCell(int x, int y) { activity::fillBox(sv_, x, y, kCellPx, kCellPx, kBlack); }

void Crawl::drawLetter(int x, int y, char letter, int colour) {
  drawGlyph(static_cast<uint8_t>(letter), [&](int px, int py, bool on) {
    if (on) sv_.drawLine(x + px, y + py, x + px, y + py, colour);
  });
}

const ProgramEntry kCrawlProgram = {
    "CRAWL1",
    "usage: CRAWL1\n"
    "  The alphabet caterpillar: type the next letter of the alphabet, A to Z, and the\n"
    "  caterpillar grows a segment for it and crawls on; at Z it turns into a butterfly.\n"
    "  Press '+' or Esc at the title, while it waits for a letter or at a round's end to quit.\n",
    crawlData, [](Services& services) { Crawl(services).run(); }};

}  // namespace playden
