// Reading COUNTING's screens as a child reads them: which screen it is, how many things stand on
// it (matched pixel for pixel against the program's own pictures), the large answer, and the
// numbers the hint writes under the things.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/activity.h"
#include "counting/counting.h"
#include "services/host/headless_host.h"
#include "services/picture.h"
#include "tests/support/big_text.h"
#include "tests/support/data_reader.h"

namespace playden::counting_test {

// Where the program stands things: cells of 32 x 32 from (16, 24), 9 across and 3 down, a thing
// at the cell's left or 8 pixels further right. ADD THEM UP's groups use the outer cells.
constexpr int kGridLeft = 16, kGridTop = 24, kCell = 32, kColumns = 9, kRows = 3, kWander = 8, kThingSide = 24;
constexpr int kAnswerX = 144, kAnswerY = 128;
constexpr int kPlusX = 144, kPlusY = 56;
constexpr int kScale = activity::kBigScale;

// The command lines of the four levels, as the menu runs them.
struct LevelCase {
  const char* command;  // "Y2 3"
  const char* tail;
  std::size_t level;  // row of kCountingLevels
  const ProgramEntry& program() const { return kCountingPrograms[level == 0 ? 0 : 1]; }
  const CountingLevel& row() const { return kCountingLevels[level]; }
};
inline const LevelCase kLevels[] = {{"Y1", "", 0}, {"Y2 1", "1", 1}, {"Y2 2", "2", 2}, {"Y2 3", "3", 3}};

inline const std::vector<std::vector<int16_t>>& thingPictures() {
  static const std::vector<std::vector<int16_t>> pictures = [] {
    test_support::DataReader data(countingData());
    std::vector<std::vector<int16_t>> all;
    while (!data.atEnd()) all.push_back(data.nextPicture());
    return all;
  }();
  return pictures;
}

// A picture's pixels to compare, those of its colours first: a blank place or another picture
// fails on the first few.
struct PixelToMatch {
  int x, y, colour;
};
inline const std::vector<std::vector<PixelToMatch>>& pixelsToMatch() {
  static const std::vector<std::vector<PixelToMatch>> all = [] {
    std::vector<std::vector<PixelToMatch>> result;
    for (const auto& picture : thingPictures()) {
      std::vector<PixelToMatch> coloured, background;
      for (int py = 0; py < picture[1]; ++py) {
        for (int px = 0; px < picture[0] / 2; ++px) {
          const int colour = pictureColour(picture, px, py);
          (colour != 0 ? coloured : background).push_back({px, py, colour});
        }
      }
      coloured.insert(coloured.end(), background.begin(), background.end());
      result.push_back(coloured);
    }
    return result;
  }();
  return all;
}

inline bool pictureAt(const HeadlessHost& host, int x, int y, const std::vector<PixelToMatch>& pixels) {
  for (const PixelToMatch& p : pixels) {
    if (host.pixel(x + p.x, y + p.y) != p.colour) return false;
  }
  return true;
}

struct ThingOnScreen {
  int x, y, kind;
};

// The things standing whole on the screen, left to right in each row of cells.
inline std::vector<ThingOnScreen> thingsOnScreen(const HeadlessHost& host) {
  std::vector<ThingOnScreen> found;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      for (const int wander : {0, kWander}) {
        const int x = kGridLeft + kCell * column + wander, y = kGridTop + kCell * row;
        for (int kind = 0; kind < static_cast<int>(pixelsToMatch().size()); ++kind) {
          if (pictureAt(host, x, y, pixelsToMatch()[static_cast<std::size_t>(kind)])) found.push_back({x, y, kind});
        }
      }
    }
  }
  return found;
}

// The number the hint wrote under a thing, or "".
inline std::string numberUnder(const HeadlessHost& host, const ThingOnScreen& thing) {
  std::string text = host.textAt((thing.y + kThingSide) / 8 + 1, thing.x / 8 + 2, 1);
  return text == " " ? "" : text;
}

inline char answerShown(const HeadlessHost& host) { return test_support::bigCharAt(host, kAnswerX, kAnswerY, kScale); }

enum class Screen { Title, Question, RoundEnd, Other };

inline Screen screenOf(const HeadlessHost& host) {
  const std::string row22 = host.rowText(22);
  if (row22.find("You got") != std::string::npos) return Screen::RoundEnd;
  for (const CountingLevel& level : kCountingLevels) {
    if (row22.find(level.question) != std::string::npos) return Screen::Question;
  }
  if (host.rowText(24).find("Press a key to start") != std::string::npos) return Screen::Title;
  return Screen::Other;
}

// The ten stars of row 1 as the kit draws them: 'o' hollow, '*' filled, '.' hollow with a dot.
inline std::string stars(const HeadlessHost& host) {
  std::string marks;
  for (int n = 0; n < activity::kQuestionsPerRound; ++n) {
    const int x = (activity::kScreenWidthPx - activity::kQuestionsPerRound * 16) / 2 + 4 + 16 * n;
    const bool dot = host.pixel(x + 3, 3) == activity::kMagenta;
    const bool filled = host.pixel(x + 3, 3) == activity::kWhite;
    marks += dot ? '.' : filled ? '*' : host.pixel(x + 3, 0) == activity::kWhite ? 'o' : '?';
  }
  return marks;
}

// The digit a child who counts what stands on the screen presses.
inline uint16_t countedDigit(const HeadlessHost& host) {
  return static_cast<uint16_t>('0' + thingsOnScreen(host).size());
}

}  // namespace playden::counting_test
