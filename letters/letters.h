// LETTERS, letters for the youngest: a round of ten questions about letters, in six editions built
// as Q1 to Q6 (the menu's letters A to F). A letter is shown large and pressed (capitals, small
// letters); a picture's name has its first, last or some letter missing, to be pressed; or the
// name, shown for a moment and then hidden under boxes, is typed letter by letter. The round, its
// stars and its title are the activities' kit's (activities/activity.h); each edition's questions
// are this class's.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "activities/activity.h"
#include "letters/tables.h"
#include "services/services.h"

namespace playden {

// What an edition asks.
enum class LettersAsk { Capital, Small, FirstLetter, LastLetter, MissingLetter, Spell };

// Everything that tells the editions apart.
struct LettersEdition {
  int number;  // 1-6
  std::string_view title;
  LettersAsk ask;
  std::string_view title_picture;  // the word whose picture the title shows
};

// Editions 1 to 6, in order.
extern const std::array<LettersEdition, 6> kLettersEditions;

// The picture words (as letters/tables.txt lists them).
inline constexpr int kLettersWordCount = 26;

class Letters {
 public:
  Letters(Services& services, const LettersEdition& edition) : sv_(services), edition_(edition), kit_(services) {}

  // The title, then round after round until '+' or Esc ends the program.
  void run();

 private:
  void loadTables();
  std::span<const int16_t> pictureOf(std::string_view word) const;
  // Ten different indexes of 0 .. count - 1 for a round, in a random order.
  void dealRound(int count);
  int randomBelow(int count);

  bool askQuestion(activity::Activity& round, int question);
  bool askLetter(activity::Activity& round, char letter);
  bool askMissingLetter(activity::Activity& round, int word, int missing);
  bool askSpelling(activity::Activity& round, int word);

  void showPicture(int word);
  // The left of a word's large letters, centred under the picture.
  int wordLeftPx(const std::string& word) const;
  int letterLeftPx(const std::string& word, int position) const { return wordLeftPx(word) + position * kLetterPx; }
  void drawLetterBox(const std::string& word, int position, bool box_shown);
  void drawLetterInBox(const std::string& word, int position);
  void questionLine(std::string_view text);

  static constexpr int kLetterPx = 8 * activity::kBigScale;

  Services& sv_;
  const LettersEdition& edition_;
  activity::Activity kit_;
  int16_t pictures_[kLettersWordCount][letters_art::kCatWords] = {};
  std::array<std::string, kLettersWordCount> words_;
  std::array<int, activity::kQuestionsPerRound> round_ = {};  // this round's questions
};

// The six editions' rows of the program table (programs/program_table.h): Q1 to Q6.
extern const std::array<ProgramEntry, 6> kLettersPrograms;

}  // namespace playden
