// PARCEL, the parcel-to-a-state game: a mailing machine on the right of the screen beams a parcel
// to a state on the map at the top left, and the child supplies the power pellets for it, counting
// by twos or fives. Close enough, and the parcel lands in the state; too much, and the machine
// flies to pieces; too little, and the beam falls short. Turn follows turn until '+' or Esc.
//
// Four editions of one game, built as PARCEL1 to PARCEL4: each program's main.cpp hands the game
// its row of the edition table, and nothing else differs.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "parcel/tables.h"
#include "services/services.h"

namespace playden {

// Everything that tells the editions apart.
struct ParcelEdition {
  int number;  // 1-4
  // The title's texts on screen rows 1, 6, 10, 12 and 14.
  std::array<std::string_view, 5> title;
  bool child_picks;      // the state chooser picks the destination, not chance
  int count_step;        // pellets per spacebar
  int distance_divisor;  // map distance per pellet needed
  int tolerance;         // how far the power may miss and still send the parcel
  int marker_draws;      // XOR draws of the destination marker when a turn is set up
  // What blanks the current-power line at each turn, and whether a line end follows.
  std::string_view power_line_clearing;
  bool clearing_ends_line;
};

// Editions 1 to 4, in order.
extern const std::array<ParcelEdition, 4> kParcelEditions;

// Returns once the tick byte is more than one count away from one past its value at the call:
// normally three counts on, sooner across the byte's wrap. Every paced step of the game waits so.
void pacingWait(Services& services);

class Parcel {
 public:
  Parcel(Services& services, const ParcelEdition& edition) : sv_(services), edition_(edition) {}

  // Start-up, then turn after turn until '+' or Esc ends the program.
  void run();

 private:
  static constexpr int kStateCount = 48;

  struct State {
    std::string name;
    int x = 0, y = 0;  // the state's point on the map
  };

  // --- Start-up and main loop -------------------------------------------------------------
  void startUp();
  void showTitle();
  void loadTables();
  void mainLoop();

  // --- Turn set-up and power ----------------------------------------------------------------
  void randomPick();
  void turnSetUp();
  int powerNeeded() const;
  void informationLines();
  // Names the cells of `part` in `line`, printed at (row, kInfoColumn), as the place of `key`.
  void touchPart(int row, std::string_view line, std::string_view part, uint16_t key);
  void markerBlink(int draws);
  void stateChooser();
  void showChosenState();
  void addPower();

  // --- Sending the parcel -------------------------------------------------------------------
  void sendParcel();
  void hum();
  void success();
  void tooMuch();
  void notEnough();
  void nextTurn();
  void message(std::string_view text);

  const State& destination() const { return states_[destination_ - 1]; }

  Services& sv_;
  const ParcelEdition& edition_;
  parcel_art::Pictures art_;
  std::array<State, kStateCount> states_;

  int destination_ = 1;  // 1-48
  int power_needed_ = 0;
  int current_power_ = 0;
  bool beam_flag_ = true;  // the hum shows the beam frame next
};

// The four editions' rows of the program table (programs/program_table.h): PARCEL1 to PARCEL4.
extern const std::array<ProgramEntry, 4> kParcelPrograms;

}  // namespace playden
