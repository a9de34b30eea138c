// Helpers that play the letters activity on the headless host: its pictures and words as the
// program loads them, where it waits for a key, and the key that answers the question shown.
#pragma once

#include <string>
#include <vector>

#include "activities/activity.h"
#include "letters/letters.h"
#include "letters/tables.h"
#include "services/host/headless_host.h"
#include "services/picture.h"
#include "tests/support/big_text.h"
#include "tests/support/data_reader.h"

namespace playden::letters_test {

// Where the program draws: the letter of Q1 and Q2, the picture and its name of Q3 to Q6.
constexpr int kLetterX = 128, kLetterY = 56, kLetterScale = 8;
constexpr int kPictureX = 128, kPictureY = 24;
constexpr int kWordY = 96, kWordScale = activity::kBigScale, kCellPx = 8 * kWordScale;

struct Tables {
  std::vector<std::vector<int16_t>> pictures;
  std::vector<std::string> words;
};

inline Tables builtinTables() {
  test_support::DataReader data(lettersData());
  Tables t;
  for (int n = 0; n < kLettersWordCount; ++n) t.pictures.push_back(data.nextPicture());
  for (int n = 0; n < kLettersWordCount; ++n) t.words.push_back(data.nextText());
  return t;
}

inline const Tables& tables() {
  static const Tables t = builtinTables();
  return t;
}

inline int runLetters(HeadlessHost& host, int edition) {
  return host.run(lettersData(), [edition](Services& sv) { Letters(sv, kLettersEditions[edition - 1]).run(); });
}

enum class Place { Title, Question, RoundEnd, Other };

// Where a line centred on the 40 columns starts.
inline int centredColumn(std::string_view line) { return 1 + (40 - static_cast<int>(line.size())) / 2; }

// Whether `line` stands centred on `row`: its first character read first, so that a soak can ask
// at every key wait.
inline bool centredLineShows(const HeadlessHost& host, int row, std::string_view line) {
  const int column = centredColumn(line);
  return host.charAt(row, column) == line[0] &&
         host.textAt(row, column, static_cast<int>(line.size())) == std::string(line);
}

inline Place placeOf(const HeadlessHost& host) {
  if (centredLineShows(host, 24, "Press a key to start")) return Place::Title;
  if (host.charAt(22, 4) == 'Y' && host.textAt(22, 4, 8) == "You got ") return Place::RoundEnd;
  for (const char* line : {"Press this letter!", "Which letter is missing?", "Spell the word!"}) {
    if (centredLineShows(host, 20, line)) return Place::Question;
  }
  return Place::Other;
}

// The picture word shown, or -1.
inline int wordShown(const HeadlessHost& host) {
  for (int n = 0; n < kLettersWordCount; ++n) {
    const auto& picture = tables().pictures[static_cast<std::size_t>(n)];
    bool same = true;
    for (int y = 0; same && y < picture[1]; y += 3) {
      for (int x = 0; same && x < picture[0] / 2; x += 3) {
        same = host.pixel(kPictureX + x, kPictureY + y) == pictureColour(picture, x, y);
      }
    }
    if (same) return n;
  }
  return -1;
}

inline int wordLeftPx(const std::string& word) {
  return (activity::kScreenWidthPx - static_cast<int>(word.size()) * kCellPx) / 2;
}

// The first cell of the name of picture `word` that does not show its letter, or -1.
inline int missingCell(const HeadlessHost& host, int word) {
  const std::string& w = tables().words[static_cast<std::size_t>(word)];
  for (std::size_t n = 0; n < w.size(); ++n) {
    if (test_support::bigCharAt(host, wordLeftPx(w) + kCellPx * static_cast<int>(n), kWordY, kWordScale) != w[n]) {
      return static_cast<int>(n);
    }
  }
  return -1;
}

// The letter a question wants now, as its capital for Q1 and small otherwise: the letter shown
// (Q1, Q2), or the first cell of the picture's name that does not show its letter. 0 when none
// can be told (a letter blinking away).
inline uint16_t answerShown(const HeadlessHost& host, int edition) {
  if (edition <= 2) {
    const char c = test_support::bigCharAt(host, kLetterX, kLetterY, kLetterScale);
    return c > ' ' ? static_cast<uint8_t>(c) : 0;
  }
  const int word = wordShown(host);
  if (word < 0) return 0;
  const int cell = missingCell(host, word);
  return cell < 0
             ? 0
             : static_cast<uint8_t>(tables().words[static_cast<std::size_t>(word)][static_cast<std::size_t>(cell)]);
}

}  // namespace playden::letters_test
