// Playing RACER on the headless host: where the race stands, read off the screen as a child sees
// it (the sign's letter, each car's step, the lines of the race's end), for its tests, the menu's
// session test and its benchmark.
#pragma once

#include <string>

#include "racer/racer.h"
#include "services/host/headless_host.h"
#include "tests/support/big_text.h"
#include "tests/support/screen.h"

namespace playden::racer_test {

inline constexpr const char* kStartPrompt = "Press a key to start";
inline constexpr const char* kAgainPrompt = "Press a key to play again, or + to stop";

inline int runRacer(HeadlessHost& host) { return test_support::runProgram<Racer>(host, racerData()); }

// The sign's letter or digit; ' ' while the sign is blank (the hint's blink, the race's end).
inline char signShown(const HeadlessHost& host) {
  return test_support::bigCharAt(host, Racer::kGlyphX, Racer::kGlyphY, activity::kBigScale);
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
  if (host.rowText(activity::kPromptRow).find(kStartPrompt) != std::string::npos) return Place::Title;
  if (host.rowText(activity::kPromptRow).find(kAgainPrompt) != std::string::npos) return Place::End;
  if (childStep(host) >= 0 && host.rowText(activity::kScoreRow).empty()) return Place::Race;
  return Place::Elsewhere;
}

// The race's end as row 22 says it: "You win!", "The blue car wins! Try again!" or "".
inline std::string endShown(const HeadlessHost& host) {
  const std::string row = host.rowText(activity::kScoreRow);
  return row.substr(std::min(row.find_first_not_of(' '), row.size()));
}

}  // namespace playden::racer_test
