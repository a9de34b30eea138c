#include "counting/counting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "services/picture.h"

namespace playden {

using activity::Activity;
using activity::Answer;

namespace {
// The things and their places. A thing is 24 x 24; the grids' cells are 32 x 32, so a thing
// keeps clear of its neighbours, and the row of text under a thing holds its number in the
// hint. Y1 and TAKE AWAY scatter their things over 9 x 3 cells, each at one of two places in its
// cell; ADD THEM UP puts a group in 3 x 3 cells on either side of a large "+".
constexpr int kThingPx = counting_art::kStarWidth;
static_assert(counting_art::kStarHeight == kThingPx && counting_art::kFishWidth == kThingPx, "things are square");
constexpr int kCellPx = 32;
constexpr int kWanderPx = kCellPx - kThingPx;  // the second place in a cell lies this far right
constexpr int kGridTopPx = 24;
constexpr int kWideLeftPx = 16, kWideColumns = 9, kWideRows = 3;
constexpr int kGroupColumns = 3, kGroupRows = 3;
constexpr int kLeftGroupPx = 16, kRightGroupPx = 208;
constexpr int kPlusX = 144, kPlusY = kGridTopPx + kCellPx;  // beside the groups' middle row
// The answer, drawn large under the things.
constexpr int kAnswerX = 144, kAnswerY = 128;
constexpr int kAnswerSidePx = 8 * activity::kBigScale;

// A tone a step higher for each thing that appears or is counted: the A major scale from A3.
constexpr int kStepHz[] = {220, 247, 277, 294, 330, 370, 415, 440, 494};
constexpr double kStepTicks = 2;
constexpr int kAppearTicks = 6;  // from one thing appearing to the next: a third of a second
constexpr int kBeforeQuestionTicks = 9;
// Leaving: a step of the flight each clock tick, with a falling glide.
constexpr int kFlightStepPx = 16;
constexpr int kGlideStartHz = 1200, kGlideStepHz = 70, kGlideLowestHz = 300;
constexpr double kGlideTicks = 1;
constexpr int kBetweenLeavingTicks = 5;
// The hint: each thing blinks twice, then its number stays under it.
constexpr int kCountBlinks = 2;
constexpr int kCountBlinkTicks = 2;
constexpr int kAfterCountTicks = 4;

constexpr uint16_t kDigitKeys[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

// The thing each title shows, three times its size.
constexpr Thing kTitleThing[] = {Thing::Balloon, Thing::Apple, Thing::Duck};
constexpr int kTitleEnlarging = 3;

// The picture `factor` times its size, each pixel a square of factor x factor.
std::vector<int16_t> enlarged(std::span<const int16_t> picture, int factor) {
  return activity::makePicture(picture[0] / 2 * factor, picture[1] * factor,
                               [&](int x, int y) { return pictureColour(picture, x / factor, y / factor); });
}
}  // namespace

const std::array<CountingLevel, 4> kCountingLevels = {{
    {"HOW MANY?", "How many?", CountingKind::HowMany, 9},
    {"ADD THEM UP", "How many together?", CountingKind::AddUp, 5},
    {"ADD THEM UP", "How many together?", CountingKind::AddUp, 9},
    {"TAKE AWAY", "How many are left?", CountingKind::TakeAway, 9},
}};

int CountingQuestion::answer(CountingKind kind) const {
  switch (kind) {
    case CountingKind::AddUp: return first + second;
    case CountingKind::TakeAway: return first - second;
    case CountingKind::HowMany: break;
  }
  return first;
}

// --- Dealing a round ------------------------------------------------------------------------

CountingRound dealRound(const CountingLevel& level, const std::function<float()>& random) {
  const auto below = [&random](int n) { return std::min(n - 1, static_cast<int>(random() * static_cast<float>(n))); };
  const auto shuffle = [&below](auto& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[below(i + 1)]);
  };

  // Every question the level can ask, by its numbers.
  std::vector<CountingQuestion> candidates;
  for (int first = 1; first <= level.largest; ++first) {
    switch (level.kind) {
      case CountingKind::HowMany: candidates.push_back({first, 0}); break;
      case CountingKind::AddUp:
        for (int second = 1; first + second <= level.largest; ++second) candidates.push_back({first, second});
        break;
      case CountingKind::TakeAway:
        for (int second = 1; second <= first; ++second) candidates.push_back({first, second});
        break;
    }
  }
  // Y1 has only nine counts for ten questions: one count comes twice, with another thing.
  while (static_cast<int>(candidates.size()) < activity::kQuestionsPerRound) {
    candidates.push_back(candidates[static_cast<std::size_t>(below(static_cast<int>(candidates.size())))]);
  }

  // The numbers: a shuffle of the candidates, taking at each question the first one left whose
  // answer differs from the last question's. That can still leave two alike at the end (ADD THEM
  // UP to 5 has four sums of 5 among its ten): then the numbers are dealt again, a few times at most.
  const auto sameAnswerTwiceRunning = [&level](const std::vector<CountingQuestion>& dealt) {
    for (std::size_t n = 1; n < dealt.size(); ++n) {
      if (dealt[n].answer(level.kind) == dealt[n - 1].answer(level.kind)) return true;
    }
    return false;
  };
  constexpr int kDeals = 50;
  std::vector<CountingQuestion> dealt;
  for (int deal = 0; deal < kDeals && (deal == 0 || sameAnswerTwiceRunning(dealt)); ++deal) {
    std::vector<CountingQuestion> left = candidates;
    shuffle(left);
    dealt.clear();
    for (int n = 0; n < activity::kQuestionsPerRound; ++n) {
      auto pick = left.begin();
      if (n > 0) {
        const int last = dealt.back().answer(level.kind);
        const auto other = std::find_if(left.begin(), left.end(),
                                        [&](const CountingQuestion& q) { return q.answer(level.kind) != last; });
        if (other != left.end()) pick = other;
      }
      dealt.push_back(*pick);
      left.erase(pick);
    }
  }

  CountingRound round;
  for (int n = 0; n < activity::kQuestionsPerRound; ++n) {
    CountingQuestion question = dealt[static_cast<std::size_t>(n)];
    // A thing other than the last question's, and for a count asked before, other than its thing then.
    for (;;) {
      question.thing = static_cast<Thing>(below(kThingKinds));
      if (n > 0 && question.thing == round[n - 1].thing) continue;
      const auto same = [&](const CountingQuestion& q) { return q == question; };
      if (std::any_of(round.begin(), round.begin() + n, same)) continue;
      break;
    }
    round[n] = question;
  }
  return round;
}

// --- The program ----------------------------------------------------------------------------

void Counting::run() {
  sv_.graphicsScreen();
  sv_.randomize();
  chooseLevel();
  loadPictures();
  Activity kit(sv_);
  kit.setAnswerKeys(kDigitKeys);
  kit.title(level_->title, enlarged(thingPicture(kTitleThing[static_cast<int>(level_->kind)]), kTitleEnlarging));
  kit.playRounds([this](Activity& round, int question) { return ask(round, question); });
}

void Counting::chooseLevel() {
  if (levels_.size() == 1) {
    level_ = &levels_[0];  // Y1 takes no level
    return;
  }
  // As TILEHUNT reads its level: the tail's number rounded, and outside the table the services
  // layer reports a choice with no matching case.
  const int level = Services::realToInteger(Services::textToNumber(sv_.commandTail()));
  if (level < 1 || level > static_cast<int>(levels_.size())) sv_.raiseError(error_code::kNoMatchingCase);
  level_ = &levels_[static_cast<std::size_t>(level - 1)];
}

void Counting::loadPictures() {
  sv_.dataPicture(art_.star);
  sv_.dataPicture(art_.balloon);
  sv_.dataPicture(art_.apple);
  sv_.dataPicture(art_.duck);
  sv_.dataPicture(art_.fish);
}

std::span<const int16_t> Counting::thingPicture(Thing thing) const {
  switch (thing) {
    case Thing::Balloon: return art_.balloon;
    case Thing::Apple: return art_.apple;
    case Thing::Duck: return art_.duck;
    case Thing::Fish: return art_.fish;
    case Thing::Star: break;
  }
  return art_.star;
}

int Counting::randomBelow(int n) { return std::min(n - 1, static_cast<int>(sv_.random() * static_cast<float>(n))); }

bool Counting::ask(Activity& round, int question) {
  if (question == 0) round_ = dealRound(*level_, [this] { return sv_.random(); });
  question_ = round_[static_cast<std::size_t>(question)];
  things_ = 0;
  first_counted_ = 0;
  switch (level_->kind) {
    case CountingKind::HowMany: showHowMany(); break;
    case CountingKind::AddUp: showAddUp(); break;
    case CountingKind::TakeAway: showTakeAway(); break;
  }
  round.pause(kBeforeQuestionTicks);
  activity::printCentred(sv_, activity::kScoreRow, level_->question);

  Answer answer;
  answer.key = static_cast<uint16_t>('0' + question_.answer(level_->kind));
  answer.show = [this](bool shown) { showAnswer(shown); };
  answer.touch_x = kAnswerX, answer.touch_y = kAnswerY;
  answer.touch_width = kAnswerSidePx, answer.touch_height = kAnswerSidePx;
  answer.before_hint = [this] { countForTheChild(); };
  return round.ask(answer);
}

// --- Drawing a question ---------------------------------------------------------------------

void Counting::showHowMany() { appear(question_.first, kWideLeftPx, kGridTopPx, kWideColumns, kWideRows, true); }

void Counting::showAddUp() {
  appear(question_.first, kLeftGroupPx, kGridTopPx, kGroupColumns, kGroupRows, false);
  activity::drawBigGlyph(sv_, kPlusX, kPlusY, '+', activity::kBigScale, activity::kWhite);
  sv_.tickCounterWait(kAppearTicks);
  appear(question_.second, kRightGroupPx, kGridTopPx, kGroupColumns, kGroupRows, false);
}

void Counting::showTakeAway() {
  appear(question_.first, kWideLeftPx, kGridTopPx, kWideColumns, kWideRows, true);
  sv_.tickCounterWait(kBeforeQuestionTicks);
  // Those that leave are any of the group, one at a time.
  for (int n = 0; n < question_.second; ++n) {
    const int stay = things_ - first_counted_;
    const int index = first_counted_ + randomBelow(stay);
    // What leaves goes to the front of the list, so the hint counts from first_counted_ on.
    std::swap(places_[static_cast<std::size_t>(index)], places_[static_cast<std::size_t>(first_counted_)]);
    leave(first_counted_);
    ++first_counted_;
    sv_.tickCounterWait(kBetweenLeavingTicks);
  }
}

void Counting::appear(int count, int left, int top, int columns, int rows, bool wander) {
  std::vector<int> cells(static_cast<std::size_t>(columns * rows));
  for (int i = 0; i < columns * rows; ++i) cells[static_cast<std::size_t>(i)] = i;
  for (int n = 0; n < count; ++n) {
    // A free cell: one of those not yet taken, each as likely.
    const int pick = n + randomBelow(columns * rows - n);
    std::swap(cells[static_cast<std::size_t>(n)], cells[static_cast<std::size_t>(pick)]);
    const int cell = cells[static_cast<std::size_t>(n)];
    Place place{left + kCellPx * (cell % columns), top + kCellPx * (cell / columns)};
    if (wander && randomBelow(2) == 1) place.x += kWanderPx;
    places_[static_cast<std::size_t>(things_)] = place;
    sv_.playTone(kStepHz[things_], kStepTicks);
    ++things_;
    putThing(place);
    sv_.tickCounterWait(kAppearTicks);
  }
}

void Counting::putThing(const Place& place) {
  sv_.putPicture(place.x, place.y, thingPicture(question_.thing), PutMode::Copy);
}

void Counting::leave(int index) {
  // Balloons and stars fly up; ducks and fish go the way they face; apples roll off to the right.
  // A flight drawn and taken away in XOR mode leaves whatever it crossed as it was; it ends at the
  // screen's edge, where the thing is gone.
  int dx = 0, dy = 0;
  switch (question_.thing) {
    case Thing::Star:
    case Thing::Balloon: dy = -kFlightStepPx; break;
    case Thing::Duck:
    case Thing::Fish: dx = -kFlightStepPx; break;
    case Thing::Apple: dx = kFlightStepPx; break;
  }
  const auto picture = thingPicture(question_.thing);
  Place at = places_[static_cast<std::size_t>(index)];
  sv_.putPicture(at.x, at.y, picture, PutMode::Xor);
  int glide_hz = kGlideStartHz;
  for (;;) {
    const Place next{at.x + dx, at.y + dy};
    if (next.x < 0 || next.y < 0 || next.x + kThingPx > activity::kScreenWidthPx) break;
    sv_.putPicture(next.x, next.y, picture, PutMode::Xor);
    sv_.playTone(glide_hz, kGlideTicks);
    sv_.tickCounterWait(0);
    sv_.putPicture(next.x, next.y, picture, PutMode::Xor);
    glide_hz = std::max(kGlideLowestHz, glide_hz - kGlideStepHz);
    at = next;
  }
}

void Counting::countForTheChild() {
  // As a child counts: along the rows from the top, and ADD THEM UP's left group before its right.
  const auto order = [](const Place& a, const Place& b) {
    const bool a_right = a.x > kPlusX, b_right = b.x > kPlusX;
    if (a_right != b_right) return b_right;
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  };
  const bool two_groups = level_->kind == CountingKind::AddUp;
  std::sort(places_.begin() + first_counted_, places_.begin() + things_, [&](const Place& a, const Place& b) {
    return two_groups ? order(a, b) : (a.y != b.y ? a.y < b.y : a.x < b.x);
  });
  const auto picture = thingPicture(question_.thing);
  for (int index = first_counted_; index < things_; ++index) {
    const Place& at = places_[static_cast<std::size_t>(index)];
    const int number = index - first_counted_ + 1;
    sv_.playTone(kStepHz[number - 1], kStepTicks);
    for (int blink = 0; blink < kCountBlinks; ++blink) {
      sv_.putPicture(at.x, at.y, picture, PutMode::Xor);
      sv_.tickCounterWait(kCountBlinkTicks - 1);
      sv_.putPicture(at.x, at.y, picture, PutMode::Xor);
      sv_.tickCounterWait(kCountBlinkTicks - 1);
    }
    // The number in the middle one of the three text cells under the thing.
    sv_.cursor((at.y + kThingPx) / 8 + 1, at.x / 8 + 2);
    sv_.printText(std::to_string(number), false);
    sv_.tickCounterWait(kAfterCountTicks);
  }
}

void Counting::showAnswer(bool shown) {
  const auto digit = static_cast<uint8_t>(shown ? '0' + question_.answer(level_->kind) : ' ');
  activity::drawBigGlyph(sv_, kAnswerX, kAnswerY, digit, activity::kBigScale, activity::kWhite);
}

namespace {
void playY1(Services& services) { Counting(services, std::span(kCountingLevels).first(1)).run(); }
void playY2(Services& services) { Counting(services, std::span(kCountingLevels).subspan(1)).run(); }
}  // namespace

const std::array<ProgramEntry, 2> kCountingPrograms = {{
    {"Y1",
     "usage: Y1\n"
     "  How many? One to nine things appear one at a time; press the digit that says how many.\n"
     "  Ten questions a round. Press '+' or Esc to stop.\n",
     countingData, playY1},
    {"Y2",
     "usage: Y2 LEVEL\n"
     "  Adding and taking away. LEVEL 1: add two groups, totals up to 5; LEVEL 2: totals up to 9;\n"
     "  LEVEL 3: take away, some of a group leave; press the digit of what is left.\n"
     "  Ten questions a round. Press '+' or Esc to stop.\n",
     countingData, playY2},
}};

}  // namespace playden
