// Reading CRAWL1's screen on the headless host: which screen it is, the letters its segments
// carry and how, and where the head is; shared by its tests, its soak, its benchmark and the
// session from the menu.
#pragma once

#include <string>

#include "crawl/crawl.h"
#include "services/charset.h"
#include "services/host/headless_host.h"
#include "tests/support/big_text.h"
#include "tests/support/screen.h"

namespace playden::crawl_test {

enum class Screen { Title, Question, RoundEnd, Other };

// Read from the few cells where each screen's words stand, centred: the whole rows are read only
// to tell the round's end.
inline Screen screenOf(const HeadlessHost& host) {
  if (host.textAt(22, 13, 16) == "What comes next?") return Screen::Question;
  if (host.textAt(24, 1, 39) == "Press a key to play again, or + to stop" &&
      host.rowText(22).find("You got") != std::string::npos) {
    return Screen::RoundEnd;
  }
  if (host.textAt(24, 11, 20) == "Press a key to start" &&
      test_support::findBigText(host, "ABC CATERPILLAR", activity::kTitleScale).found()) {
    return Screen::Title;
  }
  return Screen::Other;
}

// How a segment shows its letter: filled (right at the first try), a ring (after a miss).
enum class Mark { None, Filled, Ring };
struct SegmentShown {
  char letter = 0;  // 0: no letter there
  Mark mark = Mark::None;
};

// Whether `letter` stands in the cell of place `place`, in a segment: its glyph's pixels all of
// one colour and the others of other colours (blue on cyan in a filled segment, white in a ring).
inline Mark markOf(const HeadlessHost& host, int place, char letter) {
  const Crawl::Place p = Crawl::placeOf(place);
  const int x = p.x + Crawl::kLetterOffsetX, y = p.y + Crawl::kLetterOffsetY;
  const auto ch = static_cast<uint8_t>(letter);
  const auto on = [&](int px, int py) { return (kPcFont8x8[ch][py] & (0x80 >> px)) != 0; };
  int ink = -1;  // the colour of the glyph's first pixel
  for (int py = 0; py < 8 && ink < 0; ++py) {
    for (int px = 0; px < 8 && ink < 0; ++px) {
      if (on(px, py)) ink = host.pixel(x + px, y + py);
    }
  }
  for (int py = 0; py < 8; ++py) {
    for (int px = 0; px < 8; ++px) {
      if (on(px, py) != (host.pixel(x + px, y + py) == ink)) return Mark::None;
    }
  }
  // A filled segment is cyan around its letter; a ring has the background inside.
  return host.pixel(p.x + 4, p.y + 10) == activity::kCyan ? Mark::Filled : Mark::Ring;
}

// The letter in the cell of place `place`, and how its segment shows it.
inline SegmentShown segmentAt(const HeadlessHost& host, int place) {
  for (char ch = 'A'; ch <= 'Z'; ++ch) {
    if (const Mark mark = markOf(host, place, ch); mark != Mark::None) return {ch, mark};
  }
  return {};
}

// The letters the segments carry from place 0 on, as long as each carries the next: "ABC".
inline std::string lettersShown(const HeadlessHost& host) {
  std::string letters;
  for (int place = 0; place < Crawl::kLetters; ++place) {
    const char letter = static_cast<char>('A' + place);
    if (markOf(host, place, letter) == Mark::None) break;
    letters += letter;
  }
  return letters;
}

// The marks of those segments: '*' filled, 'o' a ring.
inline std::string marksShown(const HeadlessHost& host) {
  std::string marks;
  for (int place = 0; place < static_cast<int>(lettersShown(host).size()); ++place) {
    marks += markOf(host, place, static_cast<char>('A' + place)) == Mark::Filled ? '*' : 'o';
  }
  return marks;
}

// The head's picture stands in the cell of `place` (its still frame, facing along its row).
inline bool headAt(const HeadlessHost& host, int place) {
  const Crawl::Place p = Crawl::placeOf(place);
  // The middle of the face is magenta, and no letter is there.
  return host.pixel(p.x + 6, p.y + 14) == activity::kMagenta && host.pixel(p.x + 4, p.y + 10) == activity::kMagenta;
}

// The letter the caterpillar waits for at a question: the one after the last segment.
inline char wantedLetter(const HeadlessHost& host) {
  const std::string letters = lettersShown(host);
  return letters.empty() || letters.size() >= Crawl::kLetters ? 0 : static_cast<char>('A' + letters.size());
}

}  // namespace playden::crawl_test
