// Reading large letters off the headless host's screen: glyphs of the PC font drawn `scale` times
// their size (activities/activity.h), matched pixel for pixel, whatever their colour.
#pragma once

#include <string>

#include "services/host/headless_host.h"

namespace playden::test_support {

// The character whose scaled glyph stands with its top left at (x, y), or '\x01' for none.
char bigCharAt(const HeadlessHost& host, int x, int y, int scale);
// `length` such characters side by side.
std::string bigTextAt(const HeadlessHost& host, int x, int y, int length, int scale);
// Where `text` stands on the screen at that scale: its top left, or {-1, -1}.
struct BigTextPlace {
  int x = -1, y = -1;
  bool found() const { return x >= 0; }
};
BigTextPlace findBigText(const HeadlessHost& host, const std::string& text, int scale);

}  // namespace playden::test_support
