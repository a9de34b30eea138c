#include "tilehunt/tilehunt.h"

#include <iterator>
#include <string_view>

namespace playden {

namespace {
constexpr int kPalette = 1;  // cyan, magenta, white

// Waits on the clock-tick counter: the long pause returns at the 38th change of the tick byte
// (about two seconds), the parade's short pause at the 3rd.
constexpr int kLongPauseTicks = 37;
constexpr int kShortPauseTicks = 2;

// Tones of play.
constexpr int kPreviewToneHz[4] = {500, 450, 400, 360};  // box 1 to box 4
constexpr double kPreviewToneTicks = 2;
constexpr int kBuzzHz = 50;
constexpr double kBuzzTicks = 18;
constexpr int kMatchRiseBaseHz = 500;  // rises 510 ... 580
constexpr int kMatchFallBaseHz = 590;  // falls 580 ... 510
constexpr int kMatchStepHz = 10;
constexpr double kMatchRiseTicks = 1;
constexpr double kMatchFallTicks = 2;
constexpr int kSetToneLowHz = 600;
constexpr int kSetToneHighHz = 700;
constexpr double kSetToneTicks = 1;
// The fanfares blink the background through colour numbers 1 to 8: blue, green, cyan, red,
// magenta, brown, light grey, dark grey.
constexpr int kBlinkColours = 8;

// The board: box n's top-left corner and the text cell where its word is printed.
struct BoxPlace {
  int x, y;
  int word_row, word_column;
};
constexpr BoxPlace kBoxPlace[4] = {{16, 5, 4, 8}, {176, 5, 4, 28}, {16, 70, 12, 8}, {176, 70, 12, 28}};
constexpr int kTargetRow = 20;
constexpr int kTargetColumn = 18;
constexpr int kProgressColumn = 20;
constexpr int kFirstMarkRow = 2;
constexpr int kMarkRowStep = 2;
constexpr std::string_view kWordEraser = "           ";  // the 11 cells of a word field
static_assert(kWordEraser.size() == kTileLists.longest, "a box's word field shows the longest word a list holds");
constexpr std::string_view kTargetTail = "      ";              // after the target word
constexpr std::string_view kTargetEraser = "                ";  // the whole target line
constexpr std::string_view kProgressMark = "\xB2\xB2";          // two dark-shade blocks

// The parade: figures walk left along y = 100; the three figures of a band stand 28 pixels
// apart, each frame of a step is drawn 2 pixels further left, and a step advances 8 pixels.
constexpr int kParadeTop = 100;
constexpr int kFigureSpacing = 28;
constexpr int kFrameShift = 2;
constexpr int kParadeStep = 8;
constexpr int kParadeEnd = 70;  // the parade has crossed once x falls below this

// The parade tune, queued part by part by the music-refill handler while the parade marches.
constexpr int kRefillThreshold = 4;
constexpr std::string_view kTuneParts[] = {
    "T80 O2 MB MS L8 O1AO2C#E4 O1A16P16O2 C#16E5. O1AO2C#E4 O1A16P16O2C#16E5.",
    "T80 O2 MB MS L8 DF#A4 D16P16F#16A5. O1 AO2C#E4 O1A16P16O2C#16E5",
    "T80 O2 MB MS L8 E16E16E8 E16E16E8",
    "T80 O2 MB MS L8 E16E16E16 D. C# O1 B A. A8O2 C#16E8A4",
};
}  // namespace

// Backgrounds: blue, red, black, brown. Parades: the marching band, the carnival float, the
// dancing clown, and scissors, pinwheel and bicycle.
const Tilehunt::Level Tilehunt::kLevelTable[kTileLists.lists] = {
    {1, {280, 3, {Group::horn, Group::drummer, Group::dancer}, {1, 2, 3, 4}}},
    {4, {250, 1, {Group::float_}, {1, 2, 3, 2}}},
    {0, {250, 1, {Group::clown}, {1, 2, 3, 4}}},
    {6, {280, 3, {Group::scissors, Group::pinwheel, Group::bicycle}, {1, 2, 3, 2}}},
};

void Tilehunt::run() {
  sv_.graphicsScreen();
  // The four tune parts are constants of the program (kTuneParts).
  sv_.randomize();
  computeLevel();
  lookUpLevel();
  sv_.setColours(level().background, kPalette);
  try {
    readWordFile();
    showTitle();
    loadPictures();
    showPrompt();
    // The first key only starts the game: the keyboard is not flushed first, so a key pressed
    // while the pictures loaded counts, and "+" or Esc do not quit here. A tap anywhere is one.
    sv_.touchAnywhere(keys::kSpace);
    sv_.offerKeys({keys::kSpace});
    sv_.waitKey();
    sv_.clearScreen();
    for (;;) game();
  } catch (const RunError& error) {
    sv_.endOnWordFileError(error.code(), kTileLists.editor);
  }
}

// --- Start-up -------------------------------------------------------------------------------

void Tilehunt::computeLevel() { level_ = Services::realToInteger(Services::textToNumber(sv_.commandTail())); }

void Tilehunt::lookUpLevel() {
  // Raised before the error handler is installed, so the services layer reports it.
  if (level_ < 1 || level_ > static_cast<int>(std::size(kLevelTable))) sv_.raiseError(error_code::kNoMatchingCase);
}

void Tilehunt::readWordFile() {
  TextFile file = sv_.openTextFile(wordListFile(kTileLists, level_));
  for (auto& word : word_list_) word = file.nextItem();
  file.close();
}

void Tilehunt::showTitle() {
  sv_.printText("               Boxes -- ", false);
  sv_.printNumber(level_, true);
  sv_.printText("");
  sv_.printText("           I've got 20 words");
  sv_.printText("");
  sv_.printText("    I'm hiding them behind some boxes");
  sv_.printText("");
  sv_.printText("     Can you find the matching words?");
  sv_.printText("");
  sv_.printText("If you find all 20, it's Mardi Gras Time");
  sv_.printText("");
  sv_.printText("   Remember, press '+' or Esc to quit");
}

void Tilehunt::loadPictures() {
  sv_.dataPicture(art_.box);
  sv_.dataPicture(art_.dancer);
  sv_.dataPicture(art_.drummer);
  sv_.dataPicture(art_.horn);
  sv_.dataPicture(art_.float_);
  sv_.dataPicture(art_.clown);
  sv_.dataPicture(art_.bicycle);
  sv_.dataPicture(art_.pinwheel);
  sv_.dataPicture(art_.scissors);
}

void Tilehunt::showPrompt() {
  sv_.printText("");
  sv_.printText("       Now, press a key to begin . . .");
}

// --- Game, set and turn ---------------------------------------------------------------------

void Tilehunt::game() {
  sv_.stopBackgroundMusic();  // what the last parade left queued plays out, and nothing more
  fillWordPool();
  mark_row_ = kFirstMarkRow;
  while (pool_size_ >= kBoxes) playSet();
  sv_.clearScreen();
  parade();
}

void Tilehunt::fillWordPool() {
  word_pool_ = word_list_;
  pool_size_ = kWordCount;
}

void Tilehunt::playSet() {
  drawClosedBoard();
  longPause();
  deal();
  preview();
  setPending();
  while (pending_count_ > 0) takeTurn();
  markProgress();
  mark_row_ += kMarkRowStep;
}

void Tilehunt::deal() {
  for (int j = 1; j <= kBoxes; ++j) {
    const int r = randomIndex(pool_size_);
    box_word_[j - 1] = word_pool_[r - 1];
    word_pool_[r - 1] = word_pool_[pool_size_ - 1];
    --pool_size_;
  }
}

void Tilehunt::preview() {
  for (int n = 1; n <= kBoxes; ++n) {
    sv_.playTone(kPreviewToneHz[n - 1], kPreviewToneTicks);
    openBox(n);
    longPause();
    closeBox(n);
  }
}

void Tilehunt::setPending() {
  for (int n = 1; n <= kBoxes; ++n) {
    pending_[n - 1] = n;
    found_[n - 1] = false;
  }
  pending_count_ = kBoxes;
}

void Tilehunt::takeTurn() {
  target_position_ = randomIndex(pending_count_);
  target_ = pending_[target_position_ - 1];
  showTarget();
  readChoice();
  openBox(choice_);
  if (choice_ == target_) {
    rightChoice();
  } else {
    wrongChoice();
  }
}

void Tilehunt::readChoice() {
  // Keys typed while the game was busy are dropped, so only a key pressed now counts.
  sv_.flushKeyboard();
  for (;;) {
    const uint16_t key = sv_.waitKey();
    if (key == keys::kPlus || key == keys::kEsc) sv_.end();
    if (key >= '1' && key <= '0' + kBoxes && !found_[key - '1']) {
      choice_ = key - '0';
      return;
    }
  }
}

void Tilehunt::wrongChoice() {
  sv_.playTone(kBuzzHz, kBuzzTicks);
  longPause();  // the wrong box's word stays in view meanwhile
  closeBox(choice_);
}

void Tilehunt::rightChoice() {
  showWord(target_);
  matchFanfare();
  found_[target_ - 1] = true;
  pending_[target_position_ - 1] = pending_[pending_count_ - 1];
  --pending_count_;
  if (pending_count_ > 0) {
    longPause();
    clearTarget();
    eraseWord(target_);
  } else {
    eraseWord(target_);
    clearTarget();
    setFanfare();
  }
}

void Tilehunt::matchFanfare() {
  for (int n = 1; n <= kBlinkColours; ++n) {
    sv_.playTone(kMatchRiseBaseHz + kMatchStepHz * n, kMatchRiseTicks);
    sv_.setColours(n, kPalette);
  }
  sv_.setColours(level().background, kPalette);
  for (int n = 1; n <= kBlinkColours; ++n) sv_.playTone(kMatchFallBaseHz - kMatchStepHz * n, kMatchFallTicks);
}

void Tilehunt::setFanfare() {
  for (int n = 1; n <= kBlinkColours; ++n) {
    sv_.playTone(kSetToneLowHz, kSetToneTicks);
    sv_.setColours(n, kPalette);
    sv_.playTone(kSetToneHighHz, kSetToneTicks);
  }
  sv_.setColours(level().background, kPalette);
}

int Tilehunt::randomIndex(int m) { return Services::realToInteger(sv_.random() * static_cast<float>(m - 1) + 1.0f); }

void Tilehunt::longPause() { sv_.tickCounterWait(kLongPauseTicks); }

// --- The board ------------------------------------------------------------------------------

void Tilehunt::drawClosedBoard() {
  // A tap on a box (or a click) chooses it, as its digit does.
  sv_.clearTouchAreas();
  for (int n = 1; n <= kBoxes; ++n) {
    closeBox(n);
    sv_.touchPixels(kBoxPlace[n - 1].x, kBoxPlace[n - 1].y, tilehunt_art::kBoxWidth, tilehunt_art::kBoxHeight,
                    static_cast<uint16_t>('0' + n));
  }
  sv_.offerKeys({'1', '2', '3', '4', keys::kPlus, keys::kEsc});
}

void Tilehunt::openBox(int n) {
  // XOR over the closed box clears its whole rectangle to the background.
  sv_.putPicture(kBoxPlace[n - 1].x, kBoxPlace[n - 1].y, art_.frame(Group::box, n), PutMode::Xor);
  showWord(n);
}

void Tilehunt::closeBox(int n) {
  sv_.putPicture(kBoxPlace[n - 1].x, kBoxPlace[n - 1].y, art_.frame(Group::box, n), PutMode::Copy);
}

void Tilehunt::showWord(int n) {
  sv_.cursor(kBoxPlace[n - 1].word_row, kBoxPlace[n - 1].word_column);
  // A long word runs on past its box to the screen's edge, and no further.
  sv_.printInRow(box_word_[n - 1]);
}

void Tilehunt::eraseWord(int n) {
  sv_.cursor(kBoxPlace[n - 1].word_row, kBoxPlace[n - 1].word_column);
  sv_.printText(kWordEraser, false);
}

void Tilehunt::showTarget() {
  sv_.cursor(kTargetRow, kTargetColumn);
  sv_.printInRow(box_word_[target_ - 1]);
  sv_.printInRow(kTargetTail);
}

void Tilehunt::clearTarget() {
  sv_.cursor(kTargetRow, kTargetColumn);
  sv_.printText(kTargetEraser, false);
}

void Tilehunt::markProgress() {
  sv_.cursor(mark_row_, kProgressColumn);
  sv_.printText(kProgressMark, false);
}

// --- The parade and its tune ----------------------------------------------------------------

void Tilehunt::parade() {
  sv_.startBackgroundMusic(kTuneParts, kRefillThreshold);  // the parade moves while it sounds
  parade_x_ = level().parade.start_x;
  drawFrame(1);
  shortPause();
  for (;;) {
    eraseFrame(1);
    for (int k = 2; k <= kFramesPerStep; ++k) {
      drawFrame(k);
      shortPause();
      eraseFrame(k);
    }
    parade_x_ -= kParadeStep;
    if (parade_x_ < kParadeEnd) return;
    drawFrame(1);
    shortPause();
  }
}

void Tilehunt::drawFrame(int k) { putFrame(k, PutMode::Copy); }

// Each frame is drawn on empty background, so drawing it again in XOR mode restores the
// background exactly. The figures left of a neighbour keep their four rightmost columns empty,
// so the neighbour drawn over them spoils nothing.
void Tilehunt::eraseFrame(int k) { putFrame(k, PutMode::Xor); }

void Tilehunt::putFrame(int k, PutMode mode) {
  const Parade& p = level().parade;
  const int left = parade_x_ - kFrameShift * (k - 1) - kFigureSpacing * (p.figures - 1);
  for (int i = 0; i < p.figures; ++i) {
    sv_.putPicture(left + kFigureSpacing * i, kParadeTop, art_.frame(p.figure[i], p.picture_of_frame[k - 1]), mode);
  }
}

void Tilehunt::shortPause() { sv_.tickCounterWait(kShortPauseTicks); }

const ProgramEntry kTilehuntProgram = {
    "TILEHUNT",
    "usage: TILEHUNT LEVEL\n"
    "  The word-boxes game: find the word hidden behind the numbered boxes.\n"
    "  LEVEL 1 to 4 chooses the word file TILE1.WRD to TILE4.WRD, read from the current folder.\n"
    "  Press '+' or Esc while the game waits for a box number to quit.\n",
    tilehuntData, [](Services& services) { Tilehunt(services).run(); }};

}  // namespace playden
