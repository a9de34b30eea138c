// Helpers that run TILEHUNT on the headless host: the word lists of its files, and a player that
// reads the board like a child (it remembers the word each box shows while it is open) and
// presses the digit of the box whose word stands on the target line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/host/headless_host.h"
#include "services/picture.h"
#include "tests/support/data_reader.h"
#include "tests/support/screen.h"
#include "tests/support/word_folder.h"
#include "tilehunt/tables.h"
#include "tilehunt/tilehunt.h"

namespace playden::tilehunt_test {

using test_support::WordFolder;

// Twenty distinct words for a level, each tagged with the level so a test can tell the files apart.
inline std::vector<std::string> levelWords(int level) {
  static const char* const kStems[20] = {"sun",  "cat",  "dog",  "hat",  "red",  "big",  "run",
                                         "jump", "look", "play", "blue", "tree", "fish", "cake",
                                         "milk", "ball", "duck", "star", "boat", "frog"};
  std::vector<std::string> words;
  for (const char* stem : kStems) words.push_back(stem + std::to_string(level));
  return words;
}

struct Cell {
  int row, column;
};
constexpr Cell kWordCell[4] = {{4, 8}, {4, 28}, {12, 8}, {12, 28}};
constexpr Cell kTargetCell = {20, 18};
constexpr int kWordField = 11;
constexpr int kTargetLineCells = 40 - kTargetCell.column + 1;  // from the target's column to the edge

inline std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Watches the board at every polling point and knows the right answer at every choice.
class Player {
 public:
  explicit Player(HeadlessHost& host) : host_(host) {}

  // Call at every polling point: notes the word of each box that has just opened.
  void watch() {
    if (!updates_.changedSinceLastLook(host_)) return;
    for (int n = 1; n <= 4; ++n) {
      const std::optional<std::string> word = shownWord(n);
      const bool open = word.has_value();
      if (open && !open_[n - 1]) {
        box_word_[n - 1] = *word;
        // A box opened while no target is shown is a preview: its word was just dealt.
        if (trimmed(host_.textAt(kTargetCell.row, kTargetCell.column, 16)).empty()) previewed_.push_back(*word);
      }
      open_[n - 1] = open;
    }
  }

  // The word box n shows while it is open (its picture gone, the word printed), else nothing.
  std::optional<std::string> shownWord(int n) const {
    if (closed(n)) return std::nullopt;
    const std::string field = host_.textAt(kWordCell[n - 1].row, kWordCell[n - 1].column, kWordField);
    if (field.find('\x01') != std::string::npos) return std::nullopt;
    std::string word = trimmed(field);
    if (word.empty()) return std::nullopt;
    return word;
  }
  // True while box n is drawn closed. Its picture's top edge is looked at, which no word reaches
  // (a long word running on from the box beside it may cover the word cells).
  bool closed(int n) const {
    static const int kCorner[4][2] = {{16, 5}, {176, 5}, {16, 70}, {176, 70}};
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 128; ++x) {
        if (host_.pixel(kCorner[n - 1][0] + x, kCorner[n - 1][1] + y) != 0) return true;
      }
    }
    return false;
  }

  // The box whose word is on the target line, or 0.
  int rightDigit() const {
    for (int n = 1; n <= 4; ++n) {
      const std::string& word = box_word_[n - 1];
      if (word.empty() || !closed(n)) continue;
      // The target line runs to the screen's edge; a word that filled its box's field may be
      // longer than the field shows, so only its start can be compared.
      const std::string line = host_.textAt(kTargetCell.row, kTargetCell.column, kTargetLineCells);
      const std::string wanted = static_cast<int>(word.size()) < kWordField ? word + "      " : word;
      if (line.compare(0, wanted.size(), wanted) == 0) return n;
    }
    return 0;
  }
  std::string target() const { return trimmed(host_.textAt(kTargetCell.row, kTargetCell.column, 16)); }

  const std::string& boxWord(int n) const { return box_word_[n - 1]; }
  // Every word seen in a preview, in order: four a set, twenty a game.
  const std::vector<std::string>& previewed() const { return previewed_; }

 private:
  HeadlessHost& host_;
  test_support::ScreenUpdates updates_;
  std::array<std::string, 4> box_word_;
  std::array<bool, 4> open_{};
  std::vector<std::string> previewed_;
};

inline int runTilehunt(HeadlessHost& host) { return test_support::runProgram<Tilehunt>(host, tilehuntData()); }

// Plays `games` whole games without a mistake, starting with a blank at the prompt, and stops at
// the first choice after them. `at_choice` (if given) looks at every choice before it is answered,
// with the number of choices made so far. Returns the number of choices made.
inline int playGames(HeadlessHost& host, Player& player, int games, const std::function<void(int)>& at_choice = {}) {
  int choices = 0;
  const int choices_wanted = games * 20;
  auto previous_poll = host.on_poll;
  host.on_poll = [&player, previous_poll](HeadlessHost& h) {
    player.watch();
    if (previous_poll) previous_poll(h);
  };
  bool started = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    if (!started) {  // the prompt
      started = true;
      h.type(' ');
      return;
    }
    player.watch();
    if (at_choice) at_choice(choices);
    if (choices == choices_wanted) return;
    const int digit = player.rightDigit();
    if (digit == 0) return;
    ++choices;
    h.type(static_cast<uint16_t>('0' + digit));
  };
  runTilehunt(host);
  return choices;
}

// What is wrong with the board as it stands at a choice, or "" when it is intact: each closed box
// shows its picture where it belongs and each found box is gone, below the boxes nothing but the
// target line, nothing on rows 21 to 25. The text rows of the box words (4 and 12) are left out:
// a long word runs on past its box to the screen's edge, which is the game's rule. A screen that
// had scrolled or wrapped a word over other rows fails here.
inline std::string boardFault(const HeadlessHost& host, const Player& player,
                              const std::vector<std::vector<int16_t>>& pictures) {
  static const int kCorner[4][2] = {{16, 5}, {176, 5}, {16, 70}, {176, 70}};
  const auto wordRow = [](int y) { return (y >= 24 && y < 32) || (y >= 88 && y < 96); };
  for (int n = 1; n <= 4; ++n) {
    const auto& picture = pictures[static_cast<std::size_t>(n - 1)];
    const bool closed = player.closed(n);
    for (int y = 0; y < picture[1]; ++y) {
      if (wordRow(kCorner[n - 1][1] + y)) continue;
      for (int x = 0; x < picture[0] / 2; ++x) {
        const int want = closed ? pictureColour(picture, x, y) : 0;
        if (host.pixel(kCorner[n - 1][0] + x, kCorner[n - 1][1] + y) != want) {
          return "box " + std::to_string(n) + (closed ? " (closed)" : " (found)") + " differs at x " +
                 std::to_string(kCorner[n - 1][0] + x) + ", y " + std::to_string(kCorner[n - 1][1] + y);
        }
      }
    }
  }
  for (int y = 130; y < kScreenHeight; ++y) {
    const bool target_row = y >= (kTargetCell.row - 1) * 8 && y < kTargetCell.row * 8;
    for (int x = 0; x < (target_row ? (kTargetCell.column - 1) * 8 : kScreenWidth); ++x) {
      if (host.pixel(x, y) != 0) return "something drawn at x " + std::to_string(x) + ", y " + std::to_string(y);
    }
  }
  return {};
}

// The pictures of the built-in tables, in stream order.
inline std::vector<std::vector<int16_t>> builtinPictures() {
  test_support::DataReader data(tilehuntData());
  std::vector<std::vector<int16_t>> pictures;
  while (!data.atEnd()) pictures.push_back(data.nextPicture());
  return pictures;
}

// Copies a picture into an image of `width` pixels a row whose top row is screen row `top`.
inline void paint(std::vector<uint8_t>& image, int width, int top, int x, int y, const std::vector<int16_t>& picture) {
  for (int py = 0; py < picture[1]; ++py) {
    for (int px = 0; px < picture[0] / 2; ++px) {
      image[static_cast<std::size_t>((y - top + py) * width + x + px)] =
          static_cast<uint8_t>(pictureColour(picture, px, py));
    }
  }
}

}  // namespace playden::tilehunt_test
