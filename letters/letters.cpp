/*
 * Asks one edition's letter questions. run reads the pictures and words, sets the answer keys and
 * the area questions draw in, shows the title and hands askQuestion to the kit's playRounds. At
 * question 0 askQuestion deals ten indexes into round_. Each question is then built by the
 * edition's ask: askLetter, askMissingLetter or askSpelling draws its screen and passes the round
 * an Answer holding the expected key, a show callback and a touch square.
 */
#include "letters/letters.h"

#include <algorithm>

namespace playden {

using activity::Activity;
using activity::Answer;

namespace {
// A letter question: the letter eight times its size in the middle of the screen.
constexpr int kLetterScale = 8;
// An 8-pixel glyph at scale 8 is 64 pixels a side; kLetterX centres that square across the screen.
constexpr int kLetterSidePx = 8 * kLetterScale;
constexpr int kLetterX = (activity::kScreenWidthPx - kLetterSidePx) / 2;
constexpr int kLetterY = 56;
// A picture question: the picture under the stars, its name under it in large letters.
constexpr int kPictureX = (activity::kScreenWidthPx - letters_art::kCatWidth) / 2;
constexpr int kPictureY = 24;
constexpr int kWordY = 96;
constexpr int kQuestionRow = 20;
// The box of a missing letter, around its cell.
constexpr int kBoxColour = activity::kMagenta;
constexpr int kAnswerColour = activity::kWhite;
constexpr int kSpellShowTicks = 54;  // the 55th tick change: three seconds

constexpr std::string_view kPressThisLetter = "Press this letter!";
constexpr std::string_view kWhichLetter = "Which letter is missing?";
constexpr std::string_view kSpellIt = "Spell the word!";

// The keys a touch screen offers: the letters, small or capital as the edition shows them.
constexpr std::array<uint16_t, 26> letterKeys(char first) {
  std::array<uint16_t, 26> keys{};
  // With 'A' this gives 'A' (65) to 'Z' (90), one key a letter, in alphabet order.
  for (int n = 0; n < 26; ++n) keys[static_cast<std::size_t>(n)] = static_cast<uint16_t>(first + n);
  return keys;
}
constexpr std::array<uint16_t, 26> kCapitalKeys = letterKeys('A');
constexpr std::array<uint16_t, 26> kSmallKeys = letterKeys('a');
}  // namespace

// clang-format off
const std::array<LettersEdition, 6> kLettersEditions = {{
    {1, "BIG LETTERS",    LettersAsk::Capital,       "apple"},
    {2, "SMALL LETTERS",  LettersAsk::Small,         "bird"},
    {3, "FIRST LETTER",   LettersAsk::FirstLetter,   "cat"},
    {4, "LAST LETTER",    LettersAsk::LastLetter,    "dog"},
    {5, "MISSING LETTER", LettersAsk::MissingLetter, "duck"},
    {6, "SPELL IT",       LettersAsk::Spell,         "kite"},
}};
// clang-format on

void Letters::run() {
  sv_.randomize();
  loadTables();
  // Only the Capital edition takes 'A' to 'Z'; every other edition, the word ones included, takes
  // 'a' to 'z'.
  kit_.setAnswerKeys(edition_.ask == LettersAsk::Capital ? std::span<const uint16_t>(kCapitalKeys)
                                                         : std::span<const uint16_t>(kSmallKeys));
  // Every question draws between the picture's top and the name's bottom, no wider than the
  // longest name or the large letter.
  std::size_t longest = 0;
  for (const std::string& word : words_) longest = std::max(longest, word.size());
  // The width is the larger of the 64-pixel letter and the longest word's cells; the height runs
  // from 24 down to whichever ends lower, the word (96 + kLetterPx) or the large letter (56 + 64 =
  // 120).
  const int area_width = std::max(kLetterSidePx, static_cast<int>(longest) * kLetterPx);
  kit_.setQuestionArea((activity::kScreenWidthPx - area_width) / 2, kPictureY, area_width,
                       std::max(kWordY + kLetterPx, kLetterY + kLetterSidePx) - kPictureY);
  kit_.title(edition_.title, pictureOf(edition_.title_picture));
  kit_.playRounds([this](Activity& round, int question) { return askQuestion(round, question); });
}

void Letters::loadTables() {
  // The built-in data is read in sequence: all 26 pictures first, then the 26 words, in the
  // table's order.
  for (auto& picture : pictures_) sv_.dataPicture(picture);
  for (auto& word : words_) word = sv_.dataText();
}

std::span<const int16_t> Letters::pictureOf(std::string_view word) const {
  const auto found = std::find(words_.begin(), words_.end(), word);
  // A word not among the loaded ones gives an empty span, which is what the title then gets.
  return found == words_.end() ? std::span<const int16_t>() : pictures_[found - words_.begin()];
}

int Letters::randomBelow(int count) {
  // The product is cut to its whole part; the min holds it at count - 1 should it reach count, so
  // count 26 gives 0 to 25.
  return std::min(count - 1, static_cast<int>(sv_.random() * static_cast<float>(count)));
}

void Letters::dealRound(int count) {
  // The first ten of a shuffled deck: no question repeats within a round.
  std::array<int, kLettersWordCount> deck{};
  for (int n = 0; n < count; ++n) deck[static_cast<std::size_t>(n)] = n;
  for (int n = 0; n < activity::kQuestionsPerRound; ++n) {
    // Step n swaps slot n with a random one of slots n to count - 1; with count 26, step 0 draws
    // from all 26 and step 9 from the 17 left. count has to lie between ten and the deck's 26
    // slots.
    std::swap(deck[static_cast<std::size_t>(n)], deck[static_cast<std::size_t>(n + randomBelow(count - n))]);
    round_[static_cast<std::size_t>(n)] = deck[static_cast<std::size_t>(n)];
  }
}

bool Letters::askQuestion(Activity& round, int question) {
  // A round is dealt only at its first question; the letter editions deal the 26 letter offsets,
  // the others the word indexes.
  if (question == 0)
    dealRound(edition_.ask == LettersAsk::Capital || edition_.ask == LettersAsk::Small ? 26 : kLettersWordCount);
  const int pick = round_[static_cast<std::size_t>(question)];
  const std::string& word = words_[static_cast<std::size_t>(pick)];
  const int last = static_cast<int>(word.size()) - 1;
  switch (edition_.ask) {
    case LettersAsk::Capital: return askLetter(round, static_cast<char>('A' + pick));
    case LettersAsk::Small: return askLetter(round, static_cast<char>('a' + pick));
    case LettersAsk::FirstLetter: return askMissingLetter(round, pick, 0);
    case LettersAsk::LastLetter: return askMissingLetter(round, pick, last);
    // Any position of the word alike: for "duck", last is 3 and randomBelow(4) gives 0 to 3.
    case LettersAsk::MissingLetter: return askMissingLetter(round, pick, randomBelow(last + 1));
    case LettersAsk::Spell: return askSpelling(round, pick);
  }
  return false;
}

// --- The questions --------------------------------------------------------------------------

bool Letters::askLetter(Activity& round, char letter) {
  Answer answer;
  answer.key = static_cast<uint8_t>(letter);
  // Hidden, a blank glyph goes into the same 64-pixel square, covering the letter.
  answer.show = [this, letter](bool shown) {
    activity::drawBigGlyph(sv_, kLetterX, kLetterY, static_cast<uint8_t>(shown ? letter : ' '), kLetterScale,
                           kAnswerColour);
  };
  answer.touch_x = kLetterX, answer.touch_y = kLetterY;
  answer.touch_width = answer.touch_height = kLetterSidePx;
  answer.show(true);
  questionLine(kPressThisLetter);
  return round.ask(answer);
}

bool Letters::askMissingLetter(Activity& round, int word_index, int missing) {
  const std::string& word = words_[static_cast<std::size_t>(word_index)];
  showPicture(word_index);
  for (int n = 0; n < static_cast<int>(word.size()); ++n) {
    if (n != missing) {
      activity::drawBigGlyph(sv_, letterLeftPx(word, n), kWordY, static_cast<uint8_t>(word[n]), activity::kBigScale,
                             kAnswerColour);
    }
  }
  Answer answer;
  answer.key = static_cast<uint8_t>(word[static_cast<std::size_t>(missing)]);
  // Shown, the letter stands in its box; hidden, the box is empty.
  answer.show = [this, &word, missing](bool shown) {
    if (shown) {
      drawLetterInBox(word, missing);
    } else {
      drawLetterBox(word, missing, true);
    }
  };
  // While the kit waits, the box's frame goes on and off; off leaves only the black cell.
  answer.blink_while_waiting = [this, &word, missing](bool on) { drawLetterBox(word, missing, on); };
  answer.touch_x = letterLeftPx(word, missing), answer.touch_y = kWordY;
  answer.touch_width = answer.touch_height = kLetterPx;
  questionLine(kWhichLetter);
  return round.ask(answer);
}

bool Letters::askSpelling(Activity& round, int word_index) {
  const std::string& word = words_[static_cast<std::size_t>(word_index)];
  showPicture(word_index);
  activity::drawBigText(sv_, wordLeftPx(word), kWordY, word, activity::kBigScale, kAnswerColour);
  // The word stays readable for kSpellShowTicks; then the boxes drawn over it hide it, since each
  // one starts by filling its cell black.
  round.pause(kSpellShowTicks);
  for (int n = 0; n < static_cast<int>(word.size()); ++n) drawLetterBox(word, n, true);
  questionLine(kSpellIt);
  int misses = 0;
  for (int n = 0; n < static_cast<int>(word.size()); ++n) {
    Answer letter;
    letter.key = static_cast<uint8_t>(word[static_cast<std::size_t>(n)]);
    letter.show = [this, &word, n](bool shown) {
      if (shown) {
        drawLetterInBox(word, n);
      } else {
        drawLetterBox(word, n, true);
      }
    };
    letter.touch_x = letterLeftPx(word, n), letter.touch_y = kWordY;
    letter.touch_width = letter.touch_height = kLetterPx;
    // Each letter is awaited in turn, and whatever awaitKey returns is added to misses; the letter
    // then stands in its box.
    misses += round.awaitKey(letter);
    letter.show(true);
    // No step tone after the last letter: the celebration follows instead.
    if (n + 1 < static_cast<int>(word.size())) round.stepTone(n);
  }
  // The whole word flashes, as one answer.
  Answer whole;
  whole.show = [this, &word](bool shown) {
    if (shown) {
      activity::drawBigText(sv_, wordLeftPx(word), kWordY, word, activity::kBigScale, kAnswerColour);
    } else {
      activity::fillBox(sv_, wordLeftPx(word), kWordY, activity::bigTextWidthPx(word, activity::kBigScale), kLetterPx,
                        activity::kBlack);
    }
  };
  round.celebrate(whole);
  // For "kite" four keys are asked; a miss on any one of them makes this return false.
  return misses == 0;
}

// --- Drawing --------------------------------------------------------------------------------

void Letters::showPicture(int word) { sv_.putPicture(kPictureX, kPictureY, pictures_[word], PutMode::Copy); }

int Letters::wordLeftPx(const std::string& word) const {
  return (activity::kScreenWidthPx - activity::bigTextWidthPx(word, activity::kBigScale)) / 2;
}

void Letters::drawLetterBox(const std::string& word, int position, bool box_shown) {
  const int x = letterLeftPx(word, position);
  activity::fillBox(sv_, x, kWordY, kLetterPx, kLetterPx, activity::kBlack);
  // The frame sits one pixel in on each side, so two neighbouring frames are two pixels apart.
  if (box_shown) activity::frameBox(sv_, x + 1, kWordY, kLetterPx - 2, kLetterPx, kBoxColour);
}

void Letters::drawLetterInBox(const std::string& word, int position) {
  const int x = letterLeftPx(word, position);
  activity::drawBigGlyph(sv_, x, kWordY, static_cast<uint8_t>(word[static_cast<std::size_t>(position)]),
                         activity::kBigScale, kAnswerColour);
}

void Letters::questionLine(std::string_view text) { activity::printCentred(sv_, kQuestionRow, text); }

namespace {
// A template gives each edition a plain function for its program-table row; Edition counts from 1,
// and edition_ refers to a row of the static kLettersEditions.
template <int Edition>
void playEdition(Services& services) {
  Letters(services, kLettersEditions[Edition - 1]).run();
}
}  // namespace

// One literal, so that each usage text below is joined into a single string at compile time.
#define LETTERS_USAGE_KEYS "  Ten questions to a round. Press '+' or Esc to stop.\n"

// Row n runs playEdition<n + 1>, so the order must match kLettersEditions; letters/main.cpp picks
// its row by LETTERS_EDITION - 1.
const std::array<ProgramEntry, 6> kLettersPrograms = {{
    {"Q1", "usage: Q1\n  Big letters: a capital letter is shown large; press it.\n" LETTERS_USAGE_KEYS, lettersData,
     playEdition<1>},
    {"Q2", "usage: Q2\n  Small letters: a small letter is shown large; press it.\n" LETTERS_USAGE_KEYS, lettersData,
     playEdition<2>},
    {"Q3",
     "usage: Q3\n  First letter: a picture and its name, the first letter missing; press it.\n" LETTERS_USAGE_KEYS,
     lettersData, playEdition<3>},
    {"Q4", "usage: Q4\n  Last letter: a picture and its name, the last letter missing; press it.\n" LETTERS_USAGE_KEYS,
     lettersData, playEdition<4>},
    {"Q5", "usage: Q5\n  Missing letter: a picture and its name, one letter missing; press it.\n" LETTERS_USAGE_KEYS,
     lettersData, playEdition<5>},
    {"Q6",
     "usage: Q6\n  Spell it: a picture and its name, then the name hidden; type it letter by "
     "letter.\n" LETTERS_USAGE_KEYS,
     lettersData, playEdition<6>},
}};

}  // namespace playden
