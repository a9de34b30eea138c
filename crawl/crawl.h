// CRAWL1, the alphabet caterpillar: a caterpillar with one segment carrying "A" waits at the left
// of the upper row, and the child types the alphabet. Each right letter grows a segment carrying it
// behind the head, and the caterpillar crawls on; when the upper row holds A to M it turns down and
// crawls back along the lower row. At Z it curls into a cocoon, and a butterfly comes out and flies
// across the screen. Then a new round begins.
#pragma once

#include <array>
#include <cstdint>

#include "activities/activity.h"
#include "crawl/tables.h"
#include "services/services.h"

namespace playden {

class Crawl {
 public:
  explicit Crawl(Services& services) : sv_(services), kit_(services) {}
  Crawl(const Crawl&) = delete;
  Crawl& operator=(const Crawl&) = delete;

  // The title, then round after round until '+' or Esc ends the program.
  void run();

  // The letters of the alphabet, one segment each; A is given, B to Z are asked.
  static constexpr int kLetters = 26;
  static constexpr int kQuestions = kLetters - 1;
  // The segments of the upper row (A to M); the rest go along the lower row.
  static constexpr int kUpperSegments = 13;

  // Where the caterpillar's places are: place p is where segment p (letter 'A' + p) lies, and the
  // head lies at the place after the last segment. Places 0 to 12 run left to right along the
  // upper row, places 13 to 26 right to left along the lower row, under them.
  struct Place {
    int x, y;
    bool upper;
  };
  static Place placeOf(int place);
  // The top left of a segment's letter within it.
  static constexpr int kLetterOffsetX = 7, kLetterOffsetY = 6;
  static constexpr int kCellPx = crawl_art::kSegmentWidth;

 private:
  using Group = crawl_art::Group;

  void loadPictures();
  void playRound();
  void drawCaterpillar();
  // Asks for the letter of segment `index`; true when it was right at the first try.
  bool askLetter(int index);
  void growAndCrawl(int index, bool first_try);
  void shakeHead();
  void curlIntoCocoon();
  void butterflyFlies();
  void showResult();

  void drawSegment(int index, bool first_try);
  void drawHint(int index, bool shown);
  void drawHead(int place, int frame);
  void eraseCell(int x, int y);
  void drawLetter(int x, int y, char letter, int colour);

  Services& sv_;
  activity::Activity kit_;
  crawl_art::Pictures art_;
  int head_ = 1;  // the place of the head
  std::array<bool, kLetters> first_try_{};
  int right_first_time_ = 0;
};

// This program's row of the program table (programs/program_table.h).
extern const ProgramEntry kCrawlProgram;

}  // namespace playden
