// SAILREAD, the word-reading drill: the 26 words of the level's word file are shown one at a time
// in the middle of the screen. "+" says the child knows the word and earns a picture in a frame
// of 26 cells around the screen; any other key brings the word back in the next pass. A pass with
// no word missed wins the game: the background cycles, two little monsters walk across the screen
// and back to a six-part tune, and a new game begins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sailread/tables.h"
#include "services/services.h"
#include "services/word_lists.h"

namespace playden {

class Sailread {
 public:
  explicit Sailread(Services& services) : sv_(services) {}
  Sailread(const Sailread&) = delete;
  Sailread& operator=(const Sailread&) = delete;

  // Start-up, then game after game until a quit key or the error handler ends the program.
  void run();

 private:
  static constexpr int kWordCount = kSailLists.words;
  static constexpr int kSlotCount = 26;
  static constexpr int kRewardCount = sailread_art::kRewardFrames;
  static constexpr int kWalkerFrames = sailread_art::kWalkerAFrames;

  struct Slot {
    int16_t x, y;
  };

  // --- Start-up ---------------------------------------------------------------------------
  void computeLevel();
  std::string wordFileOfLevel() const;
  void readWordFile();
  void setUpScreen();
  void showTitleWhileLoading();
  void loadRewards(int first, int last);
  void loadBorderSlotTable();
  void loadWalkerFrames();
  void waitForFirstKey();

  // --- The drill --------------------------------------------------------------------------
  void newGame();
  void wordLoop();
  void blankWordArea();
  // False when the pass was the game's last: the ending ran and a new game was set up instead.
  bool chooseNextWord();
  void showWord();
  void readAnswer();
  void missed();

  // --- Rewards on the border --------------------------------------------------------------
  void arrangeBorderSlots();
  void reward();

  // --- The ending -------------------------------------------------------------------------
  void celebrate();
  void colourSweep();
  void walkAcross(int from_x, int to_x);
  void putWalkers(int frame, int x_a, int x_b);

  Services& sv_;

  int16_t level_ = 0;
  std::array<std::string, kWordCount> word_list_;
  sailread_art::Pictures art_;
  std::array<Slot, kSlotCount> border_slot_table_{};

  // One game.
  std::array<int16_t, kWordCount> word_pool_{};
  int16_t pool_count_ = 0;
  std::array<int16_t, kWordCount> missed_list_{};
  int16_t missed_count_ = 0;
  int16_t current_word_ = 0;
  int shown_column_ = 18;  // where the word on screen starts, and how many cells it takes
  int shown_cells_ = 0;
  std::array<Slot, kSlotCount> slot_order_{};
  int16_t slots_filled_ = 0;

  // The ending.
  int16_t walker_frame_ = 0;
  int16_t step_ = 0;
  int16_t row_a_ = 0, row_b_ = 0;
};

// This program's row of the program table (programs/program_table.h).
extern const ProgramEntry kSailreadProgram;

}  // namespace playden
