#include "sailread/sailread.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace playden {

namespace {
constexpr int kPalette = 1;     // cyan, magenta, white
constexpr int kBackground = 1;  // blue

// The word area: row 12 from column 18, where at least 15 cells are blanked before each word.
// The border's pictures stand in columns 1 to 4 and 37 to 40, so a word longer than the 19 cells
// from column 18 to 36 moves left to end in column 36, but starts no further left than column 5:
// 32 characters at most are shown, and no word ever touches a picture.
constexpr int kWordRow = 12;
constexpr int kWordColumn = 18;
constexpr int kWordAreaCells = 15;
constexpr int kWordLeftmostColumn = 5;
constexpr int kWordRightmostColumn = 36;
constexpr int kWordCellsMost = kWordRightmostColumn - kWordLeftmostColumn + 1;
static_assert(kWordCellsMost == kSailLists.longest, "the drill shows the longest word a list holds");

// Sounds of the drill.
constexpr int kBuzzHz = 50;
constexpr double kBuzzTicks = 18;
constexpr int kWarbleLowHz = 200;
constexpr int kWarbleHighHz = 380;
constexpr double kWarbleToneTicks = 1;
constexpr int kWarbleRounds = 8;

// The ending: the colour sweep, then the walk on rows 1 to 160, four pixels a step, each step
// ending at the second change of the tick byte.
constexpr int kSweepColours = 32;
constexpr int kSweepBaseHz = 200;
constexpr int kSweepStepHz = 3;
constexpr double kSweepToneTicks = 1;
constexpr int kWalkRows = 160;
constexpr int kStepPixels = 4;
constexpr int kWalkLeft = 10;    // walker A starts here, walker B turns back here
constexpr int kWalkRight = 280;  // walker B starts here, walker A turns back here
constexpr int kWalkSpan = 290;   // walker B's x is this less walker A's
constexpr int kStepTickLimit = 1;

// The celebration tune, queued part by part by the music-refill handler while the monsters walk.
constexpr int kRefillThreshold = 6;
constexpr std::string_view kTuneParts[] = {
    "T180 O2 MB MN L8 A.GF.GAGAFGGG ML GG2",       "T180 O2 MB MN L8 G.FE.FGFGEFFF ML FF2",
    "T180 O2 MB MN L8 C.C#D.C#C.C#D.C#CGG ML GG2", "T180 O2 MB MN L8 C.C#D.C#C.C#D.C#CAA ML AAA MN L16 CDEF",
    "T180 O2 MB MN L8 A.GF.GAGAFGGG ML GG2",  // part 1 again
    "T180 O2 MB MN L8 GFE L4 G. A L2 O3 C.",
};
constexpr std::string_view kForegroundAgain = "T180 O2 MF";

}  // namespace

void Sailread::run() {
  computeLevel();
  wordFileOfLevel();  // an unknown level stops here, before the handler is installed
  try {
    readWordFile();
    sv_.randomize();
    setUpScreen();
    showTitleWhileLoading();
    waitForFirstKey();
    newGame();
    wordLoop();
  } catch (const RunError& error) {
    sv_.endOnWordFileError(error.code(), kSailLists.editor);
  }
}

// --- Start-up -------------------------------------------------------------------------------

void Sailread::computeLevel() { level_ = Services::realToInteger(Services::textToNumber(sv_.commandTail())); }

std::string Sailread::wordFileOfLevel() const {
  if (level_ < 1 || level_ > kSailLists.lists) sv_.raiseError(error_code::kNoMatchingCase);
  return wordListFile(kSailLists, level_);
}

void Sailread::readWordFile() {
  TextFile file = sv_.openTextFile(wordFileOfLevel());
  for (auto& word : word_list_) word = file.nextItem();
  file.close();
}

void Sailread::setUpScreen() {
  sv_.textScreen(40, 3, kBackground, kBackground);
  sv_.graphicsScreen();
  sv_.setColours(kBackground, kPalette);
}

void Sailread::showTitleWhileLoading() {
  sv_.cursor(22, 2);
  sv_.printText("Read a word, press '+', earn a picture", false);
  sv_.cursor(1, 1);
  sv_.printText("                ZORID ", false);
  sv_.printNumber(level_, true);
  sv_.printText("");
  loadRewards(1, 6);
  sv_.printText("         Do you like to read?");
  sv_.printText("");
  loadRewards(7, 13);
  sv_.printText("       Do you know these words?");
  sv_.printText("");
  loadRewards(14, 20);
  sv_.printText("      Let's try -- I bet you do!");
  sv_.printText("");
  loadRewards(21, 24);
  sv_.printText("     Remember, Esc or '@' to quit,");
  sv_.printText("");
  sv_.printText("     '+' if you know the word,");
  sv_.printText("");
  sv_.printText("   and any other key to try again!");
  loadRewards(25, kRewardCount);
  loadBorderSlotTable();
  loadWalkerFrames();
  sv_.printText("");
  sv_.printText("     Now, press a key to begin . . .");
}

void Sailread::loadRewards(int first, int last) {
  for (int p = first; p <= last; ++p) sv_.dataPicture(art_.reward[p - 1]);
}

void Sailread::loadBorderSlotTable() {
  for (Slot& slot : border_slot_table_) slot.x = sv_.dataInt();
  for (Slot& slot : border_slot_table_) slot.y = sv_.dataInt();
}

void Sailread::loadWalkerFrames() {
  sv_.dataPicture(art_.walker_a);
  sv_.dataPicture(art_.walker_b);
}

void Sailread::waitForFirstKey() {
  // Keys typed while the title was built are dropped; any key then starts, the quit keys too.
  sv_.flushKeyboard();
  sv_.touchAnywhere(keys::kSpace);
  sv_.offerKeys({keys::kSpace});
  sv_.waitKey();
  sv_.clearTouchAreas();
  sv_.offerKeys({keys::kPlus, keys::kSpace, keys::kEsc});
}

// --- The drill ------------------------------------------------------------------------------

void Sailread::newGame() {
  sv_.clearScreen();
  slots_filled_ = 0;
  pool_count_ = kWordCount;
  for (int i = 1; i <= kWordCount; ++i) word_pool_[i - 1] = static_cast<int16_t>(i);
  missed_count_ = 0;
  arrangeBorderSlots();
  sv_.graphicsScreen();
  sv_.setColours(kBackground, kPalette);
}

void Sailread::wordLoop() {
  for (;;) {
    blankWordArea();
    if (!chooseNextWord()) continue;  // the game was won: a new one is set up, start afresh
    showWord();
    readAnswer();
  }
}

void Sailread::blankWordArea() {
  // The 15 cells, and every cell the word before used beyond them, so nothing of it stays.
  const int from = std::min(kWordColumn, shown_column_);
  const int to = std::max(kWordColumn + kWordAreaCells, shown_column_ + shown_cells_);
  sv_.cursor(kWordRow, from);
  sv_.printText(std::string(static_cast<std::size_t>(to - from), ' '), false);
  sv_.cursor(kWordRow, kWordColumn);
}

bool Sailread::chooseNextWord() {
  if (pool_count_ == 0) {
    if (missed_count_ == 0) {
      celebrate();
      newGame();
      return false;
    }
    // A new pass: the words missed, in the order they were missed.
    for (int i = 0; i < missed_count_; ++i) word_pool_[i] = missed_list_[i];
    pool_count_ = missed_count_;
    missed_count_ = 0;
  }
  // 1 to n + 1 by rounding, the top end folded onto n: position n comes up half as often again as
  // the others and position 1 half as often. The drill's own draw, kept: it decides which word a
  // child sees next.
  int j = Services::realToInteger(sv_.random() * static_cast<float>(pool_count_) + 1.0f);
  if (j > pool_count_) j = pool_count_;
  current_word_ = word_pool_[j - 1];
  word_pool_[j - 1] = word_pool_[pool_count_ - 1];
  --pool_count_;
  return true;
}

void Sailread::showWord() {
  const std::string& word = word_list_[current_word_ - 1];
  shown_cells_ = static_cast<int>(std::min<std::size_t>(word.size(), kWordCellsMost));
  shown_column_ = std::max(kWordLeftmostColumn, std::min(kWordColumn, kWordRightmostColumn + 1 - shown_cells_));
  sv_.cursor(kWordRow, shown_column_);
  sv_.printText(word.substr(0, static_cast<std::size_t>(shown_cells_)));
}

void Sailread::readAnswer() {
  sv_.flushKeyboard();
  const uint16_t key = sv_.waitKey();
  if (key == keys::kAt || key == keys::kEsc) {
    sv_.clearScreen();
    sv_.end();
  }
  if (key == keys::kPlus) {
    reward();
  } else {
    missed();
  }
}

void Sailread::missed() {
  sv_.playTone(kBuzzHz, kBuzzTicks);  // returns as the buzz starts: the next word comes meanwhile
  missed_list_[missed_count_] = current_word_;
  ++missed_count_;
}

// --- Rewards on the border ------------------------------------------------------------------

void Sailread::arrangeBorderSlots() {
  std::array<Slot, kSlotCount> w = border_slot_table_;
  for (int i = 1; i <= kSlotCount; ++i) {
    const int k = kSlotCount - i;
    // 1 to k + 1 by rounding: the two ends come up half as often as the cells between them. The
    // game's own draw, kept as it is, so the border fills in the order the game always gave it.
    const int j = Services::realToInteger(sv_.random() * static_cast<float>(k) + 1.0f);
    slot_order_[i - 1] = w[j - 1];
    w[j - 1] = w[kSlotCount - i];
  }
}

void Sailread::reward() {
  ++slots_filled_;
  // 1 to kRewardCount by rounding: the first and last pictures come up half as often as the
  // others, as they always did in this game.
  const int p = Services::realToInteger(sv_.random() * static_cast<float>(kRewardCount - 1) + 1.0f);
  for (int n = 1; n <= kWarbleRounds; ++n) {
    sv_.playTone(kWarbleLowHz, kWarbleToneTicks);
    sv_.playTone(kWarbleHighHz, kWarbleToneTicks);
  }
  const Slot slot = slot_order_[slots_filled_ - 1];
  sv_.putPicture(slot.x, slot.y, art_.reward[p - 1], PutMode::Copy);
}

// --- The ending -----------------------------------------------------------------------------

void Sailread::celebrate() {
  colourSweep();
  sv_.startBackgroundMusic(kTuneParts, kRefillThreshold);  // the monsters walk while it sounds
  sv_.clearScreen();
  walker_frame_ = 0;
  step_ = kStepPixels;
  // 1 to kWalkRows, each row alike (the whole part, not rounding).
  row_a_ = static_cast<int16_t>(Services::wholePart(sv_.random() * kWalkRows) + 1);
  row_b_ = static_cast<int16_t>(Services::wholePart(sv_.random() * kWalkRows) + 1);
  sv_.graphicsScreen();
  sv_.setColours(kBackground, kPalette);
  // Walker A starts on the left and walker B on the right; they cross, then cross back.
  putWalkers(kWalkerFrames, kWalkLeft, kWalkRight);
  walkAcross(kWalkLeft, kWalkRight - 2);
  step_ = -kStepPixels;
  walker_frame_ = 0;
  putWalkers(kWalkerFrames, kWalkRight, kWalkLeft);
  walkAcross(kWalkRight, kWalkLeft + 2);
  // The walkers stay where they stopped; the new game's first step clears them.
  sv_.playTune(kForegroundAgain);
  sv_.stopBackgroundMusic();
}

void Sailread::colourSweep() {
  for (int i = 1; i <= kSweepColours; ++i) {
    sv_.setColours(i, kPalette);
    sv_.playTone(kSweepStepHz * i + kSweepBaseHz, kSweepToneTicks);
  }
}

// Each frame is drawn in XOR mode on the empty screen: drawing it again at the same place takes it
// away and leaves the screen as it was, where the two walkers overlap too.
void Sailread::walkAcross(int from_x, int to_x) {
  int x_a = from_x, x_b = kWalkSpan - from_x;
  for (int x = from_x; step_ > 0 ? x <= to_x : x >= to_x; x += step_) {
    x_a = x;
    x_b = kWalkSpan - x;
    const int previous = walker_frame_ == 0 ? kWalkerFrames : walker_frame_;
    walker_frame_ = static_cast<int16_t>(walker_frame_ % kWalkerFrames + 1);
    sv_.putPicture(x_a, row_a_, art_.frame(sailread_art::Group::walker_a, previous), PutMode::Xor);
    sv_.putPicture(x_a + step_, row_a_, art_.frame(sailread_art::Group::walker_a, walker_frame_), PutMode::Xor);
    sv_.putPicture(x_b, row_b_, art_.frame(sailread_art::Group::walker_b, previous), PutMode::Xor);
    sv_.putPicture(x_b - step_, row_b_, art_.frame(sailread_art::Group::walker_b, walker_frame_), PutMode::Xor);
    sv_.tickCounterWait(kStepTickLimit);
  }
  if (step_ > 0) putWalkers(walker_frame_, x_a + step_, x_b - step_);  // off the screen again
}

void Sailread::putWalkers(int frame, int x_a, int x_b) {
  sv_.putPicture(x_a, row_a_, art_.frame(sailread_art::Group::walker_a, frame), PutMode::Xor);
  sv_.putPicture(x_b, row_b_, art_.frame(sailread_art::Group::walker_b, frame), PutMode::Xor);
}

const ProgramEntry kSailreadProgram = {
    "SAILREAD",
    "usage: SAILREAD LEVEL\n"
    "  The word-reading drill: read each word; '+' if you know it, any other key to try again.\n"
    "  LEVEL 1 to 4 chooses the word file SAIL1.WRD to SAIL4.WRD, read from the current folder.\n"
    "  Press Esc or '@' while a word waits for its key to quit.\n",
    sailreadData, [](Services& services) { Sailread(services).run(); }};

}  // namespace playden
