// SCALES, the balance: which side is heavier? A balance stands in the middle of the screen, its
// beam held level, with blocks in its two pans: in the first five questions of a round one to nine
// equal blocks a pan, in the last five one to three blocks a pan with a number 1 to 9 on each, its
// weight. The child presses the Left arrow, the Right arrow or '=' (Space too); the beam then tips
// to the heavier side, or wobbles and stays level.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "activities/activity.h"
#include "scales/tables.h"
#include "services/services.h"

namespace playden {

namespace scales {

enum class Side { Left, Same, Right };

// One question: the blocks in each pan, by weight (1 for each equal block).
struct Question {
  bool numbered = false;  // blocks with their weights written on them
  std::vector<int> left, right;

  Side heavier() const;
  bool operator==(const Question&) const = default;
};

constexpr int kEqualQuestions = 5;  // the first five of a round; the last five are numbered
constexpr int kMostEqualBlocks = 9;
constexpr int kMostNumberedBlocks = 3;
constexpr int kHeaviestBlock = 9;
constexpr float kSameSidesChance = 0.2f;  // about one question in five

// The ten questions of a round, all different, from a source of random reals 0 <= r < 1.
std::array<Question, activity::kQuestionsPerRound> dealRound(const std::function<float()>& random);

// --- Where things stand while a question waits (the beam level) -------------------------------
constexpr int kPivotX = 160, kPivotY = 48;  // the beam's middle, on the post
constexpr int kBeamHalfPx = 100;            // the pans hang from kPivotX -/+ this
constexpr int kPanDropPx = 56;              // from the beam's end down to the pan's rim
constexpr int kPanHalfPx = 42;
constexpr int kEqualBlockPx = 14, kEqualStepPx = 16;
constexpr int kNumberedBlockPx = 22, kNumberedStepPx = 25;
constexpr int kDigitInsetPx = 3;  // a numbered block's digit, twice the font's size, inside it
constexpr int kDigitScale = 2;

struct BlockPlace {
  int x, y;  // top left
};
// Where the blocks of a pan stand, for a pan whose rim's middle is at (pan_x, rim_y): equal blocks
// in a heap of rows of four, three and two from the bottom up; numbered ones side by side.
std::vector<BlockPlace> blockPlaces(int blocks, bool numbered, int pan_x, int rim_y);

// The texts of rows 22 and 23, and where each answer's word stands on row 23.
constexpr int kQuestionRow = 22;
constexpr int kChoicesRow = 23;
constexpr const char* kQuestionText = "Which side is heavier?";
constexpr const char* kChoicesText = "<- left    = same    right ->";
constexpr int kChoicesColumn = 6;  // the 29 characters centred on the 40 columns
struct Word {
  int offset, length;  // within kChoicesText
};
constexpr Word kWordOf[3] = {{0, 7}, {11, 6}, {21, 8}};  // Left, Same, Right
constexpr Word wordOf(Side side) { return kWordOf[static_cast<int>(side)]; }

}  // namespace scales

class Scales {
 public:
  explicit Scales(Services& services);
  Scales(const Scales&) = delete;
  Scales& operator=(const Scales&) = delete;

  // The title, then round after round until '+' or Esc ends the program.
  void run();

 private:
  using Side = scales::Side;
  bool ask(activity::Activity& round, int question);
  // The balance with the question's blocks, the beam's left end `tilt_px` lower than its middle
  // (negative: higher).
  void drawBalance(int tilt_px);
  void tip(Side side);
  void wobble();
  void showWord(Side side, bool shown);
  void nameTouchPlaces();

  Services& sv_;
  activity::Activity kit_;
  std::array<scales::Question, activity::kQuestionsPerRound> round_;
  const scales::Question* question_ = nullptr;
  std::optional<int> drawn_tilt_px_;  // the balance on the screen, taken away before the next frame
};

// This program's row of the program table (programs/program_table.h).
extern const ProgramEntry kScalesProgram;

}  // namespace playden
