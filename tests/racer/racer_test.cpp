// RACER played on the headless host in virtual time: a race won, a race lost, misses and the
// hint, leaving with '+' and Esc everywhere, the blue car's pace from race to race, and the race
// from the launcher's menu by its letter and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "programs/program_table.h"
#include "services/clock.h"
#include "tests/racer/racer_player.h"
#include "tests/support/menu.h"

namespace playden::racer_test {
namespace {

// Notes of the speaker, in order, from the recorded events (a later event cuts an earlier one).
std::vector<int> tonesHz(HeadlessHost& host, std::size_t from = 0) {
  std::vector<int> tones;
  const auto& events = host.speakerEvents();
  for (std::size_t i = from; i < events.size(); ++i) {
    if (events[i].freq_hz > 0) tones.push_back(events[i].freq_hz);
  }
  return tones;
}
bool contains(const std::vector<int>& tones, const std::vector<int>& figure) {
  return std::search(tones.begin(), tones.end(), figure.begin(), figure.end()) != tones.end();
}
const std::vector<int> kEngineGlide = {200, 240, 280, 320, 360, 400};
const std::vector<int> kSputter = {80, 55};
const std::vector<int> kFalling = {523, 440, 349, 262};

// Watches a race at every polling point: each sign as it first shows, and the virtual second at
// which each car left each step.
struct RaceWatch {
  std::vector<char> signs;
  std::vector<double> blue_moved_at, child_moved_at;
  bool blue_moving = false, child_moving = false;
  double race_start = -1;

  void watch(const HeadlessHost& h) {
    if (placeOf(h) != Place::Race && placeOf(h) != Place::Elsewhere) return;
    const int blue = blueStep(h), child = childStep(h);
    if (blue == 0 && child == 0 && race_start < 0) race_start = h.seconds();
    if (race_start < 0) return;
    note(blue, blue_moving, blue_moved_at, h.seconds());
    note(child, child_moving, child_moved_at, h.seconds());
    const char sign = signShown(h);
    if (sign != ' ' && sign != '\x01' && (signs.empty() || signs.back() != sign)) signs.push_back(sign);
  }
  // A car between two steps has left the one before.
  static void note(int step, bool& moving, std::vector<double>& moved_at, double seconds) {
    if (step == -1 && !moving) moved_at.push_back(seconds);
    moving = step == -1;
  }
};

TEST(Racer, ARaceWonSignBySignLettersThenDigitsEachOnce) {
  HeadlessHost host({}, 7);
  RaceWatch race;
  std::size_t events_at_win = 0, events_at_end = 0;
  host.on_poll = [&](HeadlessHost& h) {
    race.watch(h);
    if (events_at_win == 0 && !endShown(h).empty()) events_at_win = h.speakerEvents().size();
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    race.watch(h);
    switch (placeOf(h)) {
      case Place::Title: return h.type(' ');
      case Place::Race: {
        const char sign = signShown(h);
        // Letters in small letters: either case moves the car.
        return h.type(static_cast<uint16_t>(sign >= 'A' && sign <= 'Z' ? sign - 'A' + 'a' : sign));
      }
      case Place::End: events_at_end = h.speakerEvents().size(); return;  // the run stops here
      case Place::Elsewhere: return;
    }
  };
  runRacer(host);
  EXPECT_EQ(endShown(host), "You win!");
  EXPECT_EQ(childStep(host), Racer::kSteps);
  EXPECT_LT(blueStep(host), Racer::kSteps);
  EXPECT_EQ(race.child_moved_at.size(), 10u);
  ASSERT_EQ(race.signs.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const char sign = race.signs[static_cast<std::size_t>(i)];
    EXPECT_TRUE(i < Racer::kLetterSigns ? (sign >= 'A' && sign <= 'Z') : (sign >= '0' && sign <= '9')) << sign;
  }
  EXPECT_EQ(std::set<char>(race.signs.begin(), race.signs.end()).size(), 10u) << "no sign twice in a race";
  const std::vector<int> tones = tonesHz(host);
  int glides = 0;
  for (auto at = tones.begin();
       (at = std::search(at, tones.end(), kEngineGlide.begin(), kEngineGlide.end())) != tones.end(); ++at) {
    ++glides;
  }
  EXPECT_EQ(glides, 10) << "a rising engine glide at each step";
  EXPECT_FALSE(contains(tones, kFalling));
  const std::vector<int> tune = tonesHz(host, events_at_win);
  EXPECT_GE(tune.size() - tonesHz(host, events_at_end).size(), 5u) << "the round's tune, before the prompt";
  EXPECT_FALSE(contains(tones, kSputter));
}

TEST(Racer, ARaceLostTheBlueCarStepsEveryFourSecondsToTheFlag) {
  HeadlessHost host({}, 7);
  host.stop_when_waiting_for_key = false;  // no key at the signs: the time passes
  RaceWatch race;
  host.on_poll = [&](HeadlessHost& h) { race.watch(h); };
  host.on_key_wait = [&](HeadlessHost& h) {
    race.watch(h);
    if (placeOf(h) == Place::Title) return h.type(' ');
    if (placeOf(h) == Place::End) throw ProgramEnd{0};
  };
  runRacer(host);
  EXPECT_EQ(endShown(host), "The blue car wins! Try again!");
  EXPECT_NE(host.rowText(activity::kPromptRow).find(kAgainPrompt), std::string::npos);
  EXPECT_EQ(blueStep(host), Racer::kSteps);
  EXPECT_EQ(childStep(host), 0);
  ASSERT_EQ(race.blue_moved_at.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(race.blue_moved_at[i] - race.race_start, 4.0 * static_cast<double>(i + 1), 0.11) << "step " << i + 1;
  }
  EXPECT_TRUE(contains(tonesHz(host), kFalling));
  EXPECT_EQ(race.signs.size(), 1u) << "the first sign waited all race";
}

// Two wrong keys at a sign: each sputters and nothing moves; after the second the sign blinks
// while the blue car races on, and a tap on the sign moves the car.
TEST(Racer, AfterTheSecondMissTheSignBlinksTheBlueCarGoesOnAndATapOnTheSignAnswers) {
  HeadlessHost host({}, 11);
  host.stop_when_waiting_for_key = false;
  RaceWatch race;
  int race_waits = 0, blanks_seen = 0, shown_after_blank = 0;
  bool tapped = false;
  char first_sign = 0;
  std::vector<std::size_t> sputter_checks;
  host.on_poll = [&](HeadlessHost& h) {
    race.watch(h);
    if (race_waits >= 2 && !tapped && placeOf(h) == Place::Race) {
      if (signShown(h) == ' ') ++blanks_seen;
      if (blanks_seen > 0 && signShown(h) == first_sign) ++shown_after_blank;
    }
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    race.watch(h);
    if (placeOf(h) == Place::Title) return h.type(' ');
    if (placeOf(h) != Place::Race) return;
    if (tapped) throw ProgramEnd{0};
    ++race_waits;
    if (race_waits == 1) first_sign = signShown(h);
    if (race_waits <= 2) {
      EXPECT_EQ(signShown(h), first_sign) << "a miss leaves the sign as it was";
      EXPECT_EQ(childStep(h), 0);
      // A wrong key of the sign's kind: another letter.
      return h.type(static_cast<uint16_t>(first_sign == 'A' ? 'B' : 'A'));
    }
    // Blinking: wait until the blue car has moved during the hint, then tap the sign.
    if (race.blue_moved_at.empty() || blanks_seen < 2 || shown_after_blank == 0) return;
    tapped = h.tap(Racer::kSignX + 24, Racer::kSignY + 24);
  };
  runRacer(host);
  EXPECT_GE(race_waits, 3);
  EXPECT_TRUE(tapped) << "the sign types its key once it blinks";
  EXPECT_GE(blanks_seen, 2);
  EXPECT_GT(shown_after_blank, 0);
  EXPECT_FALSE(race.blue_moved_at.empty()) << "the blue car moved while the hint blinked";
  EXPECT_EQ(race.child_moved_at.size(), 1u);
  ASSERT_GE(race.signs.size(), 2u);
  EXPECT_NE(race.signs[1], first_sign) << "a new sign came";
  const std::vector<int> tones = tonesHz(host);
  EXPECT_EQ(std::count(tones.begin(), tones.end(), 55), 2) << "two misses, two sputters";
  EXPECT_TRUE(contains(tones, kSputter));
}

// '+' and Esc end the program with status 0 at the title, in a race and at the race's end.
TEST(Racer, PlusAndEscLeaveAtTheTitleInARaceAndAtTheRacesEnd) {
  for (const Place where : {Place::Title, Place::Race, Place::End}) {
    for (const uint16_t quit : {uint16_t{keys::kPlus}, uint16_t{keys::kEsc}}) {
      SCOPED_TRACE(testing::Message() << "place " << static_cast<int>(where) << ", key " << quit);
      HeadlessHost host({}, 3);
      Place left_at = Place::Elsewhere;
      host.on_key_wait = [&](HeadlessHost& h) {
        const Place place = placeOf(h);
        if (place == where) {
          left_at = place;
          return h.type(quit);
        }
        if (place == Place::Title) return h.type(' ');
        if (place == Place::Race) return h.type(static_cast<uint16_t>(signShown(h)));
      };
      EXPECT_EQ(runRacer(host), 0);
      EXPECT_FALSE(host.stoppedWaitingForKey());
      EXPECT_EQ(left_at, where);
    }
  }
}

TEST(Racer, TheBlueCarsPaceChangesByHalfASecondAfterEachRaceWithinOneToSixSeconds) {
  const struct {
    int pace_ms;
    bool child_won;
    int next_ms;
  } cases[] = {
      {4000, true, 3500},  {4000, false, 4500}, {1500, true, 1000},  {1000, true, 1000},
      {5500, false, 6000}, {6000, false, 6000}, {1000, false, 1500}, {6000, true, 5500},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Racer::nextPaceMs(c.pace_ms, c.child_won), c.next_ms) << c.pace_ms << (c.child_won ? " won" : " lost");
  }
}

// The pace as played: in each race the child lets the blue car take two steps (the time between
// them is its pace), then wins by answering every sign, or loses by answering none.
TEST(Racer, TheBlueCarsPaceAsPlayedFollowsTheRacesWonAndLost) {
  const struct {
    std::string outcomes;  // race by race, W: the child wins, L: the blue car does
    std::vector<double> paces_s;
  } cases[] = {
      {"WWWWWWWW", {4, 3.5, 3, 2.5, 2, 1.5, 1, 1}},
      {"LLLLLL", {4, 4.5, 5, 5.5, 6, 6}},
      {"WLWW", {4, 3.5, 4, 3.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcomes);
    HeadlessHost host({}, 5);
    host.stop_when_waiting_for_key = false;
    std::vector<RaceWatch> races(1);
    std::vector<double> paces;
    host.on_poll = [&](HeadlessHost& h) { races.back().watch(h); };
    host.on_key_wait = [&](HeadlessHost& h) {
      RaceWatch& race = races.back();
      race.watch(h);
      switch (placeOf(h)) {
        case Place::Title: return h.type(' ');
        case Place::End:
          if (race.blue_moved_at.size() >= 2) paces.push_back(race.blue_moved_at[1] - race.blue_moved_at[0]);
          if (races.size() == c.outcomes.size()) throw ProgramEnd{0};
          races.emplace_back();
          return h.type(' ');
        case Place::Race:
          if (race.blue_moved_at.size() < 2 || blueStep(h) < 2) return;
          if (c.outcomes[races.size() - 1] == 'W') return h.type(static_cast<uint16_t>(signShown(h)));
          return;
        case Place::Elsewhere: return;
      }
    };
    runRacer(host);
    ASSERT_EQ(paces.size(), c.paces_s.size());
    for (std::size_t i = 0; i < paces.size(); ++i) EXPECT_NEAR(paces[i], c.paces_s[i], 0.06) << "race " << i + 1;
  }
}

// From the launcher's menu by X: the title, a step of the race, '+', and the menu again.
TEST(Racer, FromTheMenuByItsLetterAndBack) {
  const test_support::MenuEntry& entry = test_support::menuEntry('X');
  ASSERT_EQ(entry.command, "RACER");
  HeadlessHost host("Ready");
  host.programs = programTable();
  enum class Step { Menu, Title, Race, Back, Closing, Done } step = Step::Menu;
  bool moved = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    const bool menu = h.rowText(3) == "               P L A Y D E N";
    switch (step) {
      case Step::Menu: step = Step::Title; return h.type('x');
      case Step::Title:
        EXPECT_EQ(placeOf(h), Place::Title);
        step = Step::Race;
        return h.type(' ');
      case Step::Race:
        if (childStep(h) == 1) {
          moved = true;
          step = Step::Back;
          return h.type('+');
        }
        return h.type(static_cast<uint16_t>(signShown(h)));
      case Step::Back:
        EXPECT_TRUE(menu);
        step = Step::Closing;
        return h.type('+');
      case Step::Closing: step = Step::Done; return h.type(' ');
      case Step::Done: break;
    }
  };
  EXPECT_EQ(host.run(*findProgram("PLAYDEN")), 0);
  EXPECT_EQ(step, Step::Done);
  EXPECT_TRUE(moved);
  EXPECT_EQ(host.childCommands(), std::vector<std::string>{"RACER"});
}

}  // namespace
}  // namespace playden::racer_test
