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

inline Screen screenOf(const HeadlessHost& host) {
  if (host.rowText(24).find("Press a key to start") != std::string::npos &&
      test_support::findBigText(host, "ABC CATERPILLAR", activity::kTitleScale).found()) {
    return Screen::Title;
  }
  if (host.rowText(22).find("You got") != std::string::npos &&
      host.rowText(24) == "Press a key to play again, or + to stop") {
    return Screen::RoundEnd;
  }
  if (host.rowText(22) == "            What comes next?") return Screen::Question;
  return Screen::Other;
}

// How a segment shows its letter: filled (right at the first try), a ring (after a miss).
enum class Mark { None, Filled, Ring };
struct SegmentShown {
  char letter = 0;  // 0: no letter there
  Mark mark = Mark::None;
};

// The letter in the cell of place `place`: the glyph whose pixels are all of one colour and whose
// other pixels are all of others; blue on cyan in a filled segment, white in a ring.
inline SegmentShown segmentAt(const HeadlessHost& host, int place) {
  const Crawl::Place p = Crawl::placeOf(place);
  const int x = p.x + Crawl::kLetterOffsetX, y = p.y + Crawl::kLetterOffsetY;
  for (int ch = 'A'; ch <= 'Z'; ++ch) {
    int ink = -1;
    bool match = true;
    for (int py = 0; py < 8 && match; ++py) {
      for (int px = 0; px < 8 && match; ++px) {
        const bool on = (kPcFont8x8[ch][py] & (0x80 >> px)) != 0;
        if (!on) continue;
        if (ink < 0) ink = host.pixel(x + px, y + py);
        match = host.pixel(x + px, y + py) == ink;
      }
    }
    for (int py = 0; py < 8 && match; ++py) {
      for (int px = 0; px < 8 && match; ++px) {
        const bool on = (kPcFont8x8[ch][py] & (0x80 >> px)) != 0;
        if (!on) match = host.pixel(x + px, y + py) != ink;
      }
    }
    if (!match) continue;
    // A filled segment is cyan around its letter; a ring has the background inside.
    const int around = host.pixel(p.x + 4, p.y + 10);
    return {static_cast<char>(ch), around == activity::kCyan ? Mark::Filled : Mark::Ring};
  }
  return {};
}

// The letters the segments carry from place 0 on, as long as each carries the next: "ABC".
inline std::string lettersShown(const HeadlessHost& host) {
  std::string letters;
  for (int place = 0; place < Crawl::kLetters; ++place) {
    const SegmentShown s = segmentAt(host, place);
    if (s.letter != 'A' + place) break;
    letters += s.letter;
  }
  return letters;
}

// The marks of those segments: '*' filled, 'o' a ring.
inline std::string marksShown(const HeadlessHost& host) {
  std::string marks;
  for (int place = 0; place < static_cast<int>(lettersShown(host).size()); ++place) {
    marks += segmentAt(host, place).mark == Mark::Filled ? '*' : 'o';
  }
  return marks;
}

// The head's picture stands in the cell of `place` (its still frame, facing along its row).
inline bool headAt(const HeadlessHost& host, int place) {
  const Crawl::Place p = Crawl::placeOf(place);
  // The middle of the face is magenta, and no letter is there.
  return host.pixel(p.x + 6, p.y + 14) == activity::kMagenta && segmentAt(host, place).letter == 0;
}

// The letter the caterpillar waits for at a question: the one after the last segment.
inline char wantedLetter(const HeadlessHost& host) {
  const std::string letters = lettersShown(host);
  return letters.empty() || letters.size() >= Crawl::kLetters ? 0 : static_cast<char>('A' + letters.size());
}

}  // namespace playden::crawl_test
