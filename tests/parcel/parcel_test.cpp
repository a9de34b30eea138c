// The parcel game on the headless host, all four editions: the title and the start key, the power
// each state needs, the spacebar and its cap, the state chooser, the pacing wait, and sending the
// parcel: the judgement, the screen each outcome leaves, and keys typed meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/clock.h"
#include "services/keys.h"
#include "tests/parcel/parcel_player.h"

namespace playden::parcel_test {
namespace {

// Plays one edition: `at_key` is called at every key wait with the place the game waits in and
// types what it wants; the run stops where it types nothing. Every outcome message shown is
// recorded, with the virtual time it appeared.
struct Game {
  HeadlessHost host;
  int edition;
  Tables tables = builtinTables();
  std::function<void(Game&, Place)> at_key;
  std::function<void(Game&)> at_poll;
  std::vector<std::string> outcomes;
  std::vector<double> outcome_seconds;
  std::string showing;

  explicit Game(int edition_number, uint32_t seed = 1) : host({}, seed), edition(edition_number) {
    host.on_poll = [this](HeadlessHost& h) {
      const std::string now = outcomeShown(h);
      if (!now.empty() && now != showing) {
        outcomes.push_back(now);
        outcome_seconds.push_back(h.seconds());
      }
      showing = now;
      if (at_poll) at_poll(*this);
    };
    host.on_key_wait = [this](HeadlessHost& h) { at_key(*this, placeOf(h)); };
  }
  int run() { return runParcel(host, edition); }
  void type(const std::string& keys) {
    for (const char c : keys) host.type(static_cast<uint8_t>(c));
  }
};

// A seed with which the edition's first random pick is `name`.
uint32_t seedPicking(int edition, const std::string& name) {
  for (uint32_t seed = 1; seed < 2000; ++seed) {
    Game game(edition, seed);
    std::string first;
    game.at_key = [&](Game& g, Place place) {
      if (place == Place::Title) g.type(" ");
      if (place == Place::MainLoop) first = infoLines(g.host).destination;
    };
    game.run();
    if (first == name) return seed;
  }
  ADD_FAILURE() << "no seed picks " << name;
  return 1;
}

// --- Start-up -------------------------------------------------------------------------------

TEST(ParcelStartUp, EachEditionsTitleThenAnyKeyStartsTheGameAndOnlyTheMainLoopQuits) {
  for (int edition = 1; edition <= 4; ++edition) {
    SCOPED_TRACE("edition " + std::to_string(edition));
    const ParcelEdition& e = kParcelEditions[edition - 1];
    const std::string title[18] = {std::string(e.title[0]),
                                   "",
                                   "",
                                   "       I have a package to mail",
                                   "",
                                   std::string(e.title[1]),
                                   "",
                                   "     I need power pellets to do it.",
                                   "",
                                   std::string(e.title[2]),
                                   "",
                                   std::string(e.title[3]),
                                   "",
                                   std::string(e.title[4]),
                                   "",
                                   "   Remember, press '+' or Esc to quit",
                                   "",
                                   "       Press any key to start!"};
    Game game(edition);
    std::vector<Place> places;
    game.at_key = [&](Game& g, Place place) {
      places.push_back(place);
      if (place == Place::Title) {
        for (int row = 1; row <= 18; ++row) EXPECT_EQ(g.host.rowText(row), title[row - 1]) << "row " << row;
        g.host.type(edition % 2 ? '+' : keys::kEsc);  // starts the game like any key
      } else if (place == Place::Chooser) {
        g.type("+");  // not a way out here
        g.host.type(keys::kEsc);
        g.type("G");
      } else if (place == Place::MainLoop) {
        g.host.type(edition % 2 ? keys::kEsc : '+');
      }
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_FALSE(game.host.stoppedWaitingForKey()) << "the quit key ended the program";
    if (e.child_picks) {
      EXPECT_EQ(places, (std::vector<Place>{Place::Title, Place::Chooser, Place::MainLoop}));
    } else {
      EXPECT_EQ(places, (std::vector<Place>{Place::Title, Place::MainLoop}));
    }
    EXPECT_EQ(game.host.rowText(22).substr(1), kHelpLine) << "ended without clearing the screen";
  }
  // Edition 2's title stands one column further left than the others'.
  EXPECT_EQ(kParcelEditions[1].title[0].find('P'), 15u);
  EXPECT_EQ(kParcelEditions[1].title[1].find('t'), 7u);
  for (const int other : {0, 2, 3}) EXPECT_EQ(kParcelEditions[other].title[0].find('P'), 16u);
}

TEST(ParcelStartUp, AKeyTypedWhileTheTitleIsBuiltStartsTheGameAtOnce) {
  Game game(1);
  game.host.type('q');
  std::vector<Place> places;
  game.at_key = [&](Game&, Place place) { places.push_back(place); };
  game.run();
  EXPECT_EQ(places, std::vector<Place>{Place::MainLoop});
}

// --- Turn set-up and power ----------------------------------------------------------------------

// Chooses state `index` in edition 3 or 4, and returns the information lines of its turn.
InfoLines chooseState(int edition, int index) {
  Game game(edition);
  int spaces = 0;
  InfoLines info;
  game.at_key = [&](Game& g, Place place) {
    if (place == Place::Title) g.type(" ");
    if (place == Place::Chooser) g.type(spaces++ < index - 1 ? " " : "g");
    if (place == Place::MainLoop) info = infoLines(g.host);
  };
  game.run();
  return info;
}

TEST(ParcelPower, NeededFollowsTheStatesPlaceOnTheMap) {
  const struct {
    int index;
    const char* name;
    int by_twos, by_fives;
  } cases[] = {{1, "Washington", 27, 74},   {3, "California", 29, 77}, {43, "Connecticut", 9, 25},
               {44, "Rhode Island", 9, 24}, {32, "Florida", 20, 54},   {48, "Maine", 10, 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const InfoLines twos = chooseState(3, c.index), fives = chooseState(4, c.index);
    EXPECT_EQ(twos.destination, c.name);
    EXPECT_EQ(twos.needed, c.by_twos);
    EXPECT_EQ(fives.needed, c.by_fives);
    EXPECT_EQ(twos.current, 0);
  }
}

TEST(ParcelPower, SpacebarAddsTheStepUntilTwentyPastTheNeed) {
  const struct {
    int edition, index, step, cap;
    const char* cap_row;
  } cases[] = {// Needed + 20 reached exactly, where the adding stops: Florida needs 20, Utah 70.
               {3, 32, 2, 40, " Power current:  40"},
               {4, 9, 5, 90, " Power current:  90"},
               // Needed + 20 passed by one press, which still adds: Washington needs 27 and 74.
               {3, 1, 2, 48, " Power current:  48"},
               {4, 1, 5, 95, " Power current:  95"},
               {4, 3, 5, 100, " Power current:  100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("edition " + std::to_string(c.edition) + ", state " + std::to_string(c.index));
    Game game(c.edition);
    int spaces = 0;
    std::vector<int> shown;
    std::string last_row;
    game.at_key = [&](Game& g, Place place) {
      if (place == Place::Title) g.type(" ");
      if (place == Place::Chooser) g.type(spaces++ < c.index - 1 ? " " : "g");
      if (place == Place::MainLoop) {
        shown.push_back(infoLines(g.host).current);
        last_row = textBeforeParcel(g.host, 20);
        if (shown.size() < 40) g.type(" ");
      }
    };
    game.run();
    ASSERT_EQ(shown.size(), 40u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i], std::min(static_cast<int>(i) * c.step, c.cap)) << "after " << i << " presses";
    }
    EXPECT_EQ(last_row, c.cap_row);
  }
}

TEST(ParcelChooser, SpaceWalksTheStatesAndWrapsAfterMaineWhileQuitKeysDoNothing) {
  Game game(4);
  std::vector<std::string> chosen;
  InfoLines turn;
  const auto names = builtinTables().states;
  game.at_key = [&](Game& g, Place place) {
    if (place == Place::Title) g.type(" ");
    if (place == Place::MainLoop) turn = infoLines(g.host);
    if (place != Place::Chooser) return;
    chosen.push_back(infoLines(g.host).destination);
    if (chosen.size() <= 48) {
      g.type(" ");
    } else if (chosen.size() == 49) {  // Washington again: the quit keys and others do nothing
      g.type("+");
      g.host.type(keys::kEsc);
      g.type("x");
      g.host.type(keys::kF1);
    } else {
      g.type("G");
    }
  };
  game.run();
  ASSERT_EQ(chosen.size(), 50u);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(chosen[i], names[i].name);
  EXPECT_EQ(chosen[47], "Maine");
  EXPECT_EQ(chosen[48], "Washington");
  EXPECT_EQ(chosen[49], "Washington");
  EXPECT_EQ(turn.destination, "Washington");
  EXPECT_EQ(turn.needed, 74);
}

TEST(ParcelPacing, WaitEndsThreeCountsOnOrSoonerAcrossTheByteWrap) {
  const struct {
    int64_t t0;
    int64_t offset_ns;  // into the tick
    int64_t returns_at;
  } cases[] = {{100, 0, 103}, {100, 50'000'000, 103}, {253, 1, 256}, {254, 0, 256}, {255, 20'000'000, 256}};
  for (const auto& c : cases) {
    HeadlessHost host;
    int64_t returned = -1;
    host.run({}, [&](Services& services) {
      host.console().virtual_ns.store(tickStartNs(c.t0) + c.offset_ns);
      pacingWait(services);
      returned = services.tickCount();
    });
    EXPECT_EQ(returned, c.returns_at) << "t0 = " << c.t0;
  }
}

// --- Sending the parcel ---------------------------------------------------------------------

TEST(ParcelSend, OutcomeFollowsTheEditionsToleranceAndEveryOutcomeLeavesTheGameAtRest) {
  // The tolerance holds at its very edge, in both kinds of edition: a difference (needed - sent)
  // of exactly + or - the tolerance succeeds, and the next one the steps can make fails.
  // Washington needs 27 pellets counting by twos and 74 by fives, Florida 20 by twos, Oregon 71
  // by fives; by twos the tolerance is 2, by fives 4.
  const struct {
    int edition;
    const char* state;
    int presses;
    const char* outcome;
  } cases[] = {
      {1, "Washington", 13, "Yippee! Hooray!"},   {1, "Washington", 14, "Yippee! Hooray!"},
      {1, "Washington", 12, "Oops! Not Enough!"}, {1, "Washington", 15, "Oh No! Too Much!"},
      {1, "Washington", 0, "Oops! Not Enough!"},  {1, "Washington", 40, "Oh No! Too Much!"},
      {1, "Florida", 9, "Yippee! Hooray!"},       {1, "Florida", 8, "Oops! Not Enough!"},     // +2, +4
      {1, "Florida", 11, "Yippee! Hooray!"},      {1, "Florida", 12, "Oh No! Too Much!"},     // -2, -4
      {2, "Washington", 14, "Yippee! Hooray!"},   {2, "Washington", 15, "Yippee! Hooray!"},   // +4, -1
      {2, "Washington", 13, "Oops! Not Enough!"}, {2, "Washington", 16, "Oh No! Too Much!"},  // +9, -6
      {2, "Washington", 0, "Oops! Not Enough!"},  {2, "Oregon", 15, "Yippee! Hooray!"},
      {2, "Oregon", 16, "Oh No! Too Much!"},  // -4, -9
  };
  std::map<std::pair<int, std::string>, uint32_t> seeds;
  for (const auto& c : cases) {
    SCOPED_TRACE("edition " + std::to_string(c.edition) + ", " + c.state + ", " + std::to_string(c.presses) +
                 " presses");
    auto seed = seeds.find({c.edition, c.state});
    if (seed == seeds.end())
      seed = seeds.emplace(std::make_pair(c.edition, c.state), seedPicking(c.edition, c.state)).first;
    Game game(c.edition, seed->second);
    int waits = 0;
    double sent_at = 0;
    std::string rest_fault = "never came back";
    InfoLines after;
    game.at_key = [&](Game& g, Place place) {
      if (place == Place::Title) return g.type(" ");
      ASSERT_EQ(place, Place::MainLoop);
      ++waits;
      if (waits == 1) {
        EXPECT_EQ(infoLines(g.host).destination, c.state);
      }
      if (waits <= c.presses) return g.type(" ");
      if (waits == c.presses + 1) {
        sent_at = g.host.seconds();
        return g.type("g");
      }
      rest_fault = restFault(g.host, g.tables);
      after = infoLines(g.host);
    };
    game.run();
    ASSERT_EQ(game.outcomes, std::vector<std::string>{c.outcome});
    EXPECT_EQ(rest_fault, "");
    EXPECT_EQ(after.current, 0);
    EXPECT_GT(after.needed, 0);
    // The flight and two hums come first: about ten seconds.
    EXPECT_NEAR(game.outcome_seconds[0] - sent_at, 10.0, 1.0);
  }
}

TEST(ParcelSend, HumAlternatesTheFramesAndSuccessForMaineLandsTheParcelThenMendsTheMap) {
  Game game(3);
  const Tables& t = game.tables;
  int spaces = 0, waits = 0;
  std::string frames;  // m: machine, b: beam frame, as each poll finds the machine's place
  bool landed_seen = false;
  std::string rest_fault = "never came back";
  game.at_poll = [&](Game& g) {
    const char frame = showsPicture(g.host, t.beam, kMachineX, kMachineY)      ? 'b'
                       : showsPicture(g.host, t.machine, kMachineX, kMachineY) ? 'm'
                                                                               : '?';
    if (frames.empty() || frames.back() != frame) frames += frame;
    // Maine's parcel lands with its corner at (144, 1), past the map's right edge.
    landed_seen = landed_seen || showsPicture(g.host, t.parcel, 144, 1);
  };
  game.at_key = [&](Game& g, Place place) {
    if (place == Place::Title) return g.type(" ");
    if (place == Place::Chooser) return g.type(spaces++ < 47 ? " " : "g");
    ++waits;
    if (waits == 1) {
      EXPECT_EQ(infoLines(g.host).needed, 10);
      frames.clear();
    }
    if (waits <= 5) return g.type(" ");
    if (waits == 6) return g.type("g");
    if (waits == 7) {
      rest_fault = restFault(g.host, t);
      for (int y = 1; y <= 20; ++y)
        for (int x = 160; x <= 175; ++x) EXPECT_EQ(g.host.pixel(x, y), 0) << x << "," << y;
    }
  };
  game.run();
  EXPECT_EQ(game.outcomes, std::vector<std::string>{"Yippee! Hooray!"});
  EXPECT_TRUE(landed_seen);
  EXPECT_EQ(rest_fault, "");
  // At rest, the flight over the box (neither frame whole there), 40 frames of hum that start with
  // the beam frame and end with the machine, the beam line from the nozzle, and at rest again.
  std::string hum;
  for (int i = 0; i < 20; ++i) hum += "bm";
  EXPECT_EQ(frames, "m?" + hum + "?m");
}

TEST(ParcelSend, KeysTypedDuringTheSendAreDroppedAtTheNextSetUp) {
  for (const int edition : {1, 3}) {
    SCOPED_TRACE("edition " + std::to_string(edition));
    Game game(edition);
    int waits = 0;
    double sent_at = -1;
    bool typed = false;
    std::string chooser_at;
    InfoLines after;
    game.at_poll = [&](Game& g) {
      if (sent_at >= 0 && !typed && g.host.seconds() > sent_at + 2) {
        g.type(" +g G ");
        g.host.type(keys::kEsc);
        typed = true;
      }
    };
    game.at_key = [&](Game& g, Place place) {
      if (place == Place::Title) return g.type(" ");
      if (place == Place::Chooser) {
        if (sent_at >= 0) chooser_at = infoLines(g.host).destination;
        return g.type("g");
      }
      ++waits;
      if (waits == 1) {
        sent_at = g.host.seconds();
        return g.type("g");
      }
      after = infoLines(g.host);
    };
    game.run();
    EXPECT_TRUE(typed);
    EXPECT_EQ(waits, 2) << "the game went on to the next turn and waits there";
    EXPECT_EQ(after.current, 0) << "no space was kept";
    if (edition == 3) {
      EXPECT_EQ(chooser_at, "Washington") << "the chooser did not move on";
    }
  }
}

}  // namespace
}  // namespace playden::parcel_test
