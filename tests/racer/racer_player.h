// Playing RACER on the headless host: where the race stands, read off the screen as a child sees
// it (the sign's letter, each car's step, the lines of the race's end), for its tests, the menu's
// session test and its benchmark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "racer/racer.h"
#include "services/charset.h"
#include "services/host/headless_host.h"
#include "tests/support/big_text.h"
#include "tests/support/screen.h"

namespace playden::racer_test {

inline constexpr const char* kStartPrompt = "Press a key to start";
inline constexpr const char* kAgainPrompt = "Press a key to play again, or + to stop";

inline int runRacer(HeadlessHost& host) { return test_support::runProgram<Racer>(host, racerData()); }

// The sign's letter or digit; ' ' while the sign is blank (the hint's blink, the race's end);
// '\x01' for anything else. The glyph is read from one pixel of each of its 4 x 4 cells, then
// checked whole.
inline char signShown(const HeadlessHost& host) {
  constexpr int kScale = activity::kBigScale;
  uint8_t rows[8] = {};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (host.pixel(Racer::kGlyphX + x * kScale, Racer::kGlyphY + y * kScale) != 0) rows[y] |= 0x80 >> x;
    }
  }
  for (int ch = ' '; ch < 127; ++ch) {
    if (!std::equal(rows, rows + 8, kPcFont8x8[ch])) continue;
    for (int y = 0; y < 8 * kScale; ++y) {
      for (int x = 0; x < 8 * kScale; ++x) {
        const bool set = (rows[y / kScale] & (0x80 >> (x / kScale))) != 0;
        if ((host.pixel(Racer::kGlyphX + x, Racer::kGlyphY + y) != 0) != set) return '\x01';
      }
    }
    return static_cast<char>(ch);
  }
  return '\x01';
}

// The step a car stands at, read from its body's left end (the body's colour, two pixels in from
// the picture's edge, halfway down); -1 while it is between steps or not there.
inline int carStep(const HeadlessHost& host, int car_y, int colour) {
  const int row = car_y + 8;
  for (int x = 0; x < activity::kScreenWidthPx; ++x) {
    if (host.pixel(x, row) != colour) continue;
    const int left = x - 2 - Racer::kStartX;
    return left >= 0 && left % Racer::kStepPx == 0 ? left / Racer::kStepPx : -1;
  }
  return -1;
}
inline int childStep(const HeadlessHost& host) { return carStep(host, Racer::kChildCarY, activity::kMagenta); }
inline int blueStep(const HeadlessHost& host) { return carStep(host, Racer::kBlueCarY, activity::kCyan); }

enum class Place { Title, Race, End, Elsewhere };
inline Place placeOf(const HeadlessHost& host) {
  const std::string prompt = host.rowText(activity::kPromptRow);
  if (prompt.find(kStartPrompt) != std::string::npos) return Place::Title;
  if (prompt.find(kAgainPrompt) != std::string::npos) return Place::End;
  if (prompt.empty() && childStep(host) >= 0) return Place::Race;
  return Place::Elsewhere;
}

// The race's end as row 22 says it: "You win!", "The blue car wins! Try again!" or "".
inline std::string endShown(const HeadlessHost& host) {
  const std::string row = host.rowText(activity::kScoreRow);
  return row.substr(std::min(row.find_first_not_of(' '), row.size()));
}

}  // namespace playden::racer_test
