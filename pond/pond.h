// POND, frogs in the pond: two to nine frogs sit on a row of lily pads; one by one some of them
// (none, or all) jump into the water with a splash, and the child presses the digit of how many
// are still sitting. After a second miss the frogs still sitting croak one by one, and the total
// blinks to be pressed. Rounds of ten questions, with the kit's stars, title and round's end.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "activities/activity.h"
#include "pond/tables.h"
#include "services/services.h"

namespace playden {

// One question of a round: how many frogs sit on their pads at first, how many are left, and the
// pads (0 from the left) whose frogs jump, in the order they go.
struct PondQuestion {
  int frogs = 0;
  int left = 0;
  std::vector<int> jumpers;
};

inline constexpr int kPondMinFrogs = 2;
inline constexpr int kPondMaxFrogs = 9;

// The ten questions of a round, no two alike in frogs and frogs left, drawn with `random` (a real
// from 0 up to 1, as Services::random).
std::vector<PondQuestion> dealPondRound(const std::function<float()>& random);

class Pond {
 public:
  explicit Pond(Services& services) : sv_(services), kit_(services) {}
  Pond(const Pond&) = delete;
  Pond& operator=(const Pond&) = delete;

  // The title, then round after round until '+' or Esc ends the program.
  void run();

 private:
  bool askQuestion(activity::Activity& round, const PondQuestion& question);

  // --- The pond -----------------------------------------------------------------------------
  struct Box {
    int x, y, width, height;
    bool meets(const Box& other) const {
      return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
  };
  // The water, the pads and the frogs still sitting, drawn afresh.
  void drawPond();
  // The same within a box: what a leap's frame or a blink leaves behind is put right without
  // drawing the whole pond again.
  void redrawWithin(Box box);
  // What of the pond meets the box, drawn over what is there.
  void drawScene(Box box);
  int padX(int pad) const;
  int frogX(int pad) const;
  Box padBox(int pad) const;
  Box frogBox(int pad) const;
  // A frog's leap from its pad into the water: three frames in an arc, then the splash.
  void jump(int pad);
  void splashSound();
  // The hint: each frog still sitting croaks in turn and blinks.
  void croak();
  void showAnswer(int answer, bool shown);

  Services& sv_;
  pond_art::Pictures art_;
  activity::Activity kit_;
  int frogs_ = 0;
  std::array<bool, kPondMaxFrogs> sitting_{};
};

extern const ProgramEntry kPondProgram;

}  // namespace playden
