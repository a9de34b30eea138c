// TILEHUNT, the word-boxes game: twenty words from the level's word file are hidden four at a
// time behind four numbered boxes. Each box opens for a moment to show its word, then one of the
// words is shown below the boxes and the child presses the digit of the box that hides it. Five
// sets make a game, which ends with a Mardi Gras parade and tune; then a new game begins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/services.h"
#include "services/word_lists.h"
#include "tilehunt/tables.h"

namespace playden {

class Tilehunt {
 public:
  explicit Tilehunt(Services& services) : sv_(services) {}
  Tilehunt(const Tilehunt&) = delete;
  Tilehunt& operator=(const Tilehunt&) = delete;

  // Start-up, then game after game until a quit key or the error handler ends the program.
  void run();

 private:
  static constexpr int kWordCount = kTileLists.words;
  static constexpr int kBoxes = 4;
  static_assert(tilehunt_art::kBoxFrames == kBoxes, "one box picture for each box of the board");
  static constexpr int kFramesPerStep = 4;

  // The figures that march in a parade are groups of pictures.
  using Group = tilehunt_art::Group;
  struct Parade {
    int16_t start_x;
    int figures;                           // 1, or 3 drawn left to right
    Group figure[3];                       // leftmost first
    int picture_of_frame[kFramesPerStep];  // which picture of its figure frame k shows
  };
  // One row of the level table: the level chooses the background colour of the whole run and
  // the parade, and its word file is the level's TILE list; never the rules of play.
  struct Level {
    int background;
    Parade parade;
  };
  static const Level kLevelTable[kTileLists.lists];

  // --- Start-up ---------------------------------------------------------------------------
  void computeLevel();
  void lookUpLevel();
  void readWordFile();
  void showTitle();
  void loadPictures();
  void showPrompt();

  // --- Game, set and turn -----------------------------------------------------------------
  void game();
  void fillWordPool();
  void playSet();
  void deal();
  void preview();
  void setPending();
  void takeTurn();
  void readChoice();
  void wrongChoice();
  void rightChoice();
  void matchFanfare();
  void setFanfare();
  // A random index from 1 to m: 1 and m come up half as often as the numbers between them. The
  // game's own draw by rounding, kept as it is: it decides which words a set deals.
  int randomIndex(int m);
  void longPause();

  // --- The board --------------------------------------------------------------------------
  void drawClosedBoard();
  void openBox(int n);
  void closeBox(int n);
  void showWord(int n);
  void eraseWord(int n);
  void showTarget();
  void clearTarget();
  void markProgress();

  // --- The parade and its tune ------------------------------------------------------------
  void parade();
  void drawFrame(int k);
  void eraseFrame(int k);
  void putFrame(int k, PutMode mode);
  void shortPause();

  const Level& level() const { return kLevelTable[level_ - 1]; }

  Services& sv_;

  int16_t level_ = 0;
  std::array<std::string, kWordCount> word_list_;

  // The 32 pictures, loaded once at start-up.
  tilehunt_art::Pictures art_;

  // One game.
  std::array<std::string, kWordCount> word_pool_;
  int pool_size_ = 0;
  int mark_row_ = 0;

  // One set: box numbers are 1 to 4, stored at index n - 1.
  std::array<std::string, kBoxes> box_word_;
  int pending_[kBoxes] = {};
  int pending_count_ = 0;
  bool found_[kBoxes] = {};

  // One turn.
  int target_position_ = 0;  // r, the target's place in the pending list
  int target_ = 0;
  int choice_ = 0;

  // The parade.
  int16_t parade_x_ = 0;
};

// This program's row of the program table (programs/program_table.h).
extern const ProgramEntry kTilehuntProgram;

}  // namespace playden
