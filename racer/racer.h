// RACER, the letter race: the child's car and the computer's blue car race along two lanes to a
// chequered flag ten steps away. A road sign over the child's lane shows a letter (later in the
// race a digit); pressing it moves the child's car one step and brings a new sign. The blue car
// moves one step at a steady pace of its own, faster after each race the child wins and slower
// after each one lost. The first car at the flag wins, and a new race begins at a key.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "activities/activity.h"
#include "racer/tables.h"
#include "services/services.h"

namespace playden {

class Racer {
 public:
  explicit Racer(Services& services) : sv_(services), kit_(services) {}
  Racer(const Racer&) = delete;
  Racer& operator=(const Racer&) = delete;

  // The title, then race after race until '+' or Esc ends the program.
  [[noreturn]] void run();

  // --- The race's rules and places, for the program and its tests ---------------------------
  static constexpr int kSteps = 10;       // from the start to the flag
  static constexpr int kLetterSigns = 6;  // the first signs of a race show letters, the rest digits
  // The blue car's time a step: four seconds in the first race, half a second less after a race
  // the child won and half a second more after one lost, from one to six seconds.
  static constexpr int kFirstPaceMs = 4000;
  static constexpr int kPaceChangeMs = 500;
  static constexpr int kFastestPaceMs = 1000;
  static constexpr int kSlowestPaceMs = 6000;
  static int nextPaceMs(int pace_ms, bool child_won);

  // A car's left edge at a step, and the top of each car; the sign's letter, four times the
  // font's size, at the middle of the sign's face.
  static constexpr int kStartX = 16;
  static constexpr int kStepPx = 24;
  static constexpr int carX(int step) { return kStartX + kStepPx * step; }
  static constexpr int kBlueCarY = 37;
  static constexpr int kChildCarY = 129;
  static constexpr int kSignX = 136, kSignY = 64;
  static constexpr int kGlyphX = kSignX + 8, kGlyphY = kSignY + 8;

  static constexpr std::string_view kTitle = "LETTER RACE";
  static constexpr std::string_view kChildWins = "You win!";
  static constexpr std::string_view kBlueWins = "The blue car wins! Try again!";

 private:
  enum class Winner { Child, Blue };
  struct Car {
    int y;
    std::span<const int16_t> picture;
    int step = 0;
  };

  void loadPictures();
  Winner race();
  void drawTrack();
  void chooseSigns();
  void showSign(bool shown);
  void offerSignKeys();
  // One step of a car, drawn in frames; the child's car with the rising engine glide.
  void moveChildCar();
  void moveBlueCar();
  void slideCar(Car& car, int frames, bool engine);
  void sputter();
  void fallingFigure();
  void raceEnd(Winner winner);

  // Clock ticks since the race began, and the tick of the blue car's step at a pace.
  uint32_t raceTicks();
  static uint32_t blueStepTick(int step, int pace_ms);

  Services& sv_;
  activity::Activity kit_;
  racer_art::Pictures art_;

  int pace_ms_ = kFirstPaceMs;
  uint32_t race_start_tick_ = 0;
  Car child_{kChildCarY, {}};
  Car blue_{kBlueCarY, {}};
  std::array<uint16_t, kSteps> signs_{};  // the race's signs, one for each of the child's steps
};

// This program's row of the program table (programs/program_table.h).
extern const ProgramEntry kRacerProgram;

}  // namespace playden
