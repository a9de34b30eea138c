// COUNTING, the counting activities: things a child counts appear on the screen, and the child
// presses the digit that says how many. Two editions, Y1 and Y2:
//
//   - Y1 "HOW MANY?": one to nine things of one kind appear one at a time, each with a tone a step
//     higher; the child presses how many there are;
//   - Y2 1 and Y2 2 "ADD THEM UP": two groups with a large "+" between them, totals up to 5 (level
//     1) or 9 (level 2); the child presses how many there are together;
//   - Y2 3 "TAKE AWAY": a group of up to nine, then some of them fly or run off the screen one at
//     a time; the child presses how many are left (none may be).
//
// After the second miss the things are counted for the child, one by one, before the answer
// blinks. The activities' kit (activities/activity.h) owns the title, the round and its stars.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "activities/activity.h"
#include "counting/tables.h"
#include "services/services.h"

namespace playden {

enum class CountingKind { HowMany, AddUp, TakeAway };

// One row of the level table: everything that tells a level of the activity from another.
struct CountingLevel {
  std::string_view title;     // on the title screen
  std::string_view question;  // on row 22
  CountingKind kind;
  int largest;  // the most things on the screen at once: the largest total, or the group
};

// Y1's one level, then Y2's levels 1 to 3.
extern const std::array<CountingLevel, 4> kCountingLevels;

// The kinds of things counted, as the pictures of tables.txt stand.
enum class Thing { Star, Balloon, Apple, Duck, Fish };
constexpr int kThingKinds = 5;

struct CountingQuestion {
  // HowMany: the things shown, and `second` 0. AddUp: the left group and the right group.
  // TakeAway: the group, and how many of it leave.
  int first = 0;
  int second = 0;
  Thing thing = Thing::Star;

  int answer(CountingKind kind) const;
  bool operator==(const CountingQuestion&) const = default;
};

using CountingRound = std::array<CountingQuestion, activity::kQuestionsPerRound>;

// The ten questions of a round at `level`, drawn with `random` (reals from 0 to below 1). No
// question comes twice: for HowMany no count comes twice with the same thing, and for AddUp and
// TakeAway no two questions have the same numbers. Next to each other, two questions never show
// the same thing or want the same answer.
CountingRound dealRound(const CountingLevel& level, const std::function<float()>& random);

class Counting {
 public:
  // `levels`: the rows of kCountingLevels this edition may play; Y1 has one, Y2 takes its level
  // (1 to 3) from the command tail as TILEHUNT does.
  Counting(Services& services, std::span<const CountingLevel> levels) : sv_(services), levels_(levels) {}
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;

  void run();

 private:
  // A thing on the screen: its top-left corner.
  struct Place {
    int x = 0, y = 0;
  };
  static constexpr int kMostThings = 9;

  void chooseLevel();
  void loadPictures();
  bool ask(activity::Activity& round, int question);

  // --- Drawing a question -----------------------------------------------------------------
  void showHowMany();
  void showAddUp();
  void showTakeAway();
  // Places `count` things at free cells of the grid of `columns` x `rows` cells of kCellPx from
  // (left, top), one at a time with rising tones; a cell's thing stands at one of two places in
  // it when `wander` is set.
  void appear(int count, int left, int top, int columns, int rows, bool wander);
  void putThing(const Place& place);
  void leave(int index);
  // The hint: each thing still there blinks in turn with its tone, and its number under it.
  void countForTheChild();
  void showAnswer(bool shown);

  std::span<const int16_t> thingPicture(Thing thing) const;
  int randomBelow(int n);

  Services& sv_;
  std::span<const CountingLevel> levels_;
  const CountingLevel* level_ = nullptr;
  counting_art::Pictures art_;

  CountingRound round_;
  CountingQuestion question_;
  std::array<Place, 2 * kMostThings> places_;  // the things of the question, in order of appearance
  int things_ = 0;                             // how many of places_ are on the screen
  int first_counted_ = 0;                      // the first of them the hint counts
};

// Y1 and Y2's rows of the program table (programs/program_table.h).
extern const std::array<ProgramEntry, 2> kCountingPrograms;

}  // namespace playden
