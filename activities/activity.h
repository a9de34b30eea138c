// The activities' kit: what every activity of the free menu letters shares, written once. An
// activity is a program like any other (its folder, its class, its row of the program table); it
// owns its questions, and the kit owns the round around them:
//
//   - the title screen: the activity's name in double-size letters, one of its pictures, and
//     "Press a key to start" on row 24 ('+' or Esc there ends the program);
//   - the round of ten questions, with its row of ten stars on row 1 (filled: right at the first
//     try; a dot in it: right after a miss);
//   - the answer to a question: a wrong key buzzes and leaves everything as it is; after the
//     second miss the answer blinks and must be pressed; a right key plays the rising figure, the
//     answer flashes twice, the star fills and the next question comes a second later;
//   - the round's end: "You got N of 10 right first time!" on row 22, a short tune, and on row 24
//     "Press a key to play again, or + to stop";
//   - leaving: '+' or Esc at any of those waits ends the program with status 0; keys typed during
//     an animation or a tune are dropped;
//   - large letters and digits: a glyph of the PC font scaled up, for what a child must read.
//
// How a program uses it:
//
//   Activity kit(sv_);
//   kit.title("BIG LETTERS", art_.apple);
//   kit.playRounds([&](Activity& round, int question) {   // question 0 to 9
//     ... draw the question below row 1 ...
//     return round.ask(answer);                           // true: right at the first try
//   });
//
// where `answer` names the key that answers and draws the answer shown or hidden (the kit blinks
// and flashes it with that). A question made of several answers in turn (a word spelt letter by
// letter) calls awaitKey() for each and celebrate() once at the end.
//
// Every wait is an idle wait of the services: a question that waits for a key sleeps until it
// comes; one that blinks wakes once a clock tick, and only then.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "services/picture.h"
#include "services/services.h"

namespace playden::activity {

// The games' screen: blue background, cyan, magenta and white.
constexpr int kBackground = 1;
constexpr int kPalette = 1;
constexpr int kBlack = 0, kCyan = 1, kMagenta = 2, kWhite = 3;
constexpr int kScreenWidthPx = 320;
constexpr int kScreenHeightPx = 200;
constexpr int kColumns = 40;

constexpr int kQuestionsPerRound = 10;
constexpr int kStarsRow = 1;
constexpr int kScoreRow = 22;
constexpr int kPromptRow = 24;
// The first pixel row below the stars, where a question may draw.
constexpr int kQuestionTopPx = 8;

// The title's letters are the PC font at twice its size; large letters a child reads in a
// question are at least four times.
constexpr int kTitleScale = 2;
constexpr int kBigScale = 4;

// A picture of width x height pixels (the services' picture format), each pixel's colour from
// colour_of(x, y): for pictures an activity computes, such as a picture enlarged.
template <class ColourOf>
std::vector<int16_t> makePicture(int width_px, int height_px, ColourOf colour_of) {
  std::vector<int16_t> picture(static_cast<std::size_t>(pictureWords(width_px, height_px)), 0);
  picture[0] = static_cast<int16_t>(width_px * 2);
  picture[1] = static_cast<int16_t>(height_px);
  const int row_bytes = (width_px * 2 + 7) / 8;
  for (int y = 0; y < height_px; ++y) {
    for (int x = 0; x < width_px; ++x) {
      const int byte_index = y * row_bytes + x / 4;
      const auto bits = static_cast<unsigned>((colour_of(x, y) & 3) << (6 - 2 * (x % 4)));
      int16_t& word = picture[2 + static_cast<std::size_t>(byte_index / 2)];
      // The first byte of a word is its low byte.
      word = static_cast<int16_t>(static_cast<uint16_t>(word) | (byte_index % 2 == 0 ? bits : bits << 8));
    }
  }
  return picture;
}

// A glyph of the PC font, `scale` times its size, at (x, y): its pixels in `colour`, the rest of
// its square in the background, so a glyph drawn over another replaces it.
void drawBigGlyph(Services& sv, int x, int y, uint8_t ch, int scale, int colour);
// A line of such glyphs, side by side.
void drawBigText(Services& sv, int x, int y, std::string_view text, int scale, int colour);
// The width of that line.
constexpr int bigTextWidthPx(std::string_view text, int scale) { return static_cast<int>(text.size()) * 8 * scale; }
// A box of one colour (the background erases).
void fillBox(Services& sv, int x, int y, int width_px, int height_px, int colour);
// The outline of a box, one pixel wide.
void frameBox(Services& sv, int x, int y, int width_px, int height_px, int colour);
// `text` centred on the 40 columns of `row`, the row blanked around it.
void printCentred(Services& sv, int row, std::string_view text);
void clearRow(Services& sv, int row);

// Whether `key` answers `wanted`: a letter in either case, anything else exactly.
bool keyAnswers(uint16_t key, uint16_t wanted);

// What answers a question at a time.
struct Answer {
  uint16_t key = 0;  // the key that answers (for a letter, its capital or small form)
  // Another key that answers as well, or 0: Space for '=' where a question offers "same".
  uint16_t also_key = 0;
  // Draws the answer where the question shows it (true) or takes it away (false): the right
  // answer's flash and the second miss's blinking hint are made of these.
  std::function<void(bool shown)> show;
  // Where a tap types the answer's key while it blinks as the hint (pixels; width 0: nowhere).
  int touch_x = 0, touch_y = 0, touch_width = 0, touch_height = 0;
  // When set, the question blinks this while it waits (a box where a letter is missing):
  // called with true and false in turn, and with true once the wait is over.
  std::function<void(bool on)> blink_while_waiting;
  // When set, called once at the second miss, before the answer starts blinking: the question
  // works the answer out for the child first (the things counted one by one). Keys typed while
  // it runs are dropped.
  std::function<void()> before_hint;
  // When set, called at each wrong key as its buzz begins, for a question that answers a miss
  // with a movement of its own (a head that shakes); keys typed meanwhile are dropped.
  std::function<void()> on_miss;
};

class Activity {
 public:
  explicit Activity(Services& sv);

  // The keys a touch screen's key row offers at a question (the kit adds '+' and Esc); a
  // program that answers with letters gives the alphabet.
  void setAnswerKeys(std::span<const uint16_t> keys);

  // The title screen on the games' colours; returns at a key. '+' or Esc ends the program.
  void title(std::string_view name, std::span<const int16_t> picture);

  // Round after round until the child leaves: a clear screen, the ten stars, the questions
  // ask(*this, 0) to ask(*this, 9) (each true when it was answered right at the first try), then
  // the round's end. Never returns.
  [[noreturn]] void playRounds(const std::function<bool(Activity&, int question)>& ask);

  // The box every question draws in (pixels), apart from lines printed whole with printCentred,
  // which blank their own rows: between two questions only that box is blanked, and the round's
  // start and end blank everything below the stars. Unset: everything below the stars.
  void setQuestionArea(int x, int y, int width_px, int height_px);

  // --- Within a question --------------------------------------------------------------------
  // Blanks the question area.
  void clearQuestionArea();
  // The answer: awaitKey(), then celebrate(). True when it was right at the first try.
  bool ask(const Answer& answer);
  // Waits for the answer's key: a wrong one buzzes; after the second miss the answer blinks
  // until its key is pressed. '+' or Esc ends the program. Keys typed before the wait began are
  // dropped. Returns the misses.
  int awaitKey(const Answer& answer);
  // The right answer: the rising three-tone figure, and the answer flashing twice.
  void celebrate(const Answer& answer);
  // A short tone for a step that is right but not yet the end (a letter of a word spelt).
  void stepTone(int step);
  // The package's low buzz.
  void buzz();
  // Waits this many clock ticks (18.2 a second), keys typed meanwhile dropped afterwards.
  void pause(int ticks);

  // --- A round's end in an activity's own words (a race won or lost) ------------------------
  // The round's tune, played out; keys typed meanwhile are dropped.
  void roundTune();
  // "Press a key to play again, or + to stop" on row 24, and a key; '+' or Esc ends the program.
  void awaitPlayAgain();
  // The round's end of an activity that plays its own round instead of playRounds (a longer one,
  // with no stars): "You got N of M right first time!" on row 22, the tune and the prompt to play
  // again on row 24, over the screen as the activity left it; returns at a key, and '+' or Esc
  // ends the program.
  void roundEnd(int right_first_time, int questions);

  // The stars so far this round (for tests and for a program that shows the score itself).
  int rightFirstTime() const { return right_first_time_; }

 private:
  enum class Star { Hollow, Filled, Dot };
  void drawStar(int question, Star star);
  void drawStars();
  void roundEnd();
  // A key, '+' and Esc leaving the program; the offered keys and a tap anywhere give `key`.
  uint16_t waitAnyKey();
  [[noreturn]] void leave();
  bool isLeaveKey(uint16_t key) const;
  void offerAnswerKeys();

  void clearBelowStars();

  Services& sv_;
  std::span<const uint16_t> answer_keys_;
  int area_x_ = 0, area_y_ = kQuestionTopPx;
  int area_width_px_ = kScreenWidthPx, area_height_px_ = kScreenHeightPx - kQuestionTopPx;
  int right_first_time_ = 0;
  std::array<Star, kQuestionsPerRound> stars_{};
};

}  // namespace playden::activity
