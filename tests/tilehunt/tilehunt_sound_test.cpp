// TILEHUNT's sounds on the headless host: the tones of a set, the fanfares in the first game
// (one tone at a time, the program keeping step) and after the first parade (queued, the program
// running ahead), and the four-part parade tune in every parade.
#include <gtest/gtest.h>

#include <cmath>

#include "services/clock.h"
#include "tests/tilehunt/tilehunt_player.h"

namespace playden::tilehunt_test {
namespace {

constexpr int kLevel = 3;  // a black background, which is none of the blink colours 1 to 8

struct Tone {
  uint32_t freq_hz;
  double ticks;
};

// The game's own tones; the parade tune keeps below 300 Hz.
std::vector<SpeakerEvent> tonesOfPlay(const std::vector<SpeakerEvent>& events) {
  std::vector<SpeakerEvent> tones;
  for (const auto& e : events) {
    if (e.freq_hz == 50 || e.freq_hz >= 300) tones.push_back(e);
  }
  return tones;
}

std::vector<SpeakerEvent> tuneNotes(const std::vector<SpeakerEvent>& events) {
  std::vector<SpeakerEvent> notes;
  for (const auto& e : events) {
    if (e.freq_hz >= 100 && e.freq_hz < 300) notes.push_back(e);
  }
  return notes;
}

std::vector<Tone> matchFanfare() {
  std::vector<Tone> tones;
  for (int n = 1; n <= 8; ++n) tones.push_back({static_cast<uint32_t>(500 + 10 * n), 1});
  for (int n = 1; n <= 8; ++n) tones.push_back({static_cast<uint32_t>(590 - 10 * n), 2});
  return tones;
}

std::vector<Tone> setFanfare() {
  std::vector<Tone> tones;
  for (int n = 1; n <= 8; ++n) {
    tones.push_back({600, 1});
    tones.push_back({700, 1});
  }
  return tones;
}

// The tones from `from` on are `tones`; `back_to_back`: each starts as the one before ends.
void expectTones(const std::vector<SpeakerEvent>& events, std::size_t from, const std::vector<Tone>& tones,
                 const std::string& what, bool back_to_back = true) {
  ASSERT_GE(events.size(), from + tones.size()) << what;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const SpeakerEvent& e = events[from + i];
    EXPECT_EQ(e.freq_hz, tones[i].freq_hz) << what << ", tone " << i + 1;
    EXPECT_NEAR(e.end_ns - e.start_ns, ticksToNs(tones[i].ticks), 1000) << what << ", tone " << i + 1;
    if (back_to_back && i > 0) {
      EXPECT_EQ(e.start_ns, events[from + i - 1].end_ns) << what << ", tone " << i + 1;
    }
  }
}

int64_t nowNs(HeadlessHost& host) { return host.nowNs(); }

TEST(TilehuntSound, ASetSoundsPreviewsBuzzAndFanfaresInTurn) {
  WordFolder folder;
  folder.writeWords("TILE3.WRD", levelWords(kLevel));
  HeadlessHost host("3", 21);
  host.setDirectory(folder.path());
  host.keyWhenWaiting(' ');
  Player player(host);
  std::vector<std::pair<int, int64_t>> openings;  // box, time seen open
  std::array<bool, 4> was_open{};
  host.on_poll = [&](HeadlessHost& h) {
    player.watch();
    for (int n = 1; n <= 4; ++n) {
      const bool open = player.shownWord(n).has_value();
      if (open && !was_open[n - 1]) openings.push_back({n, nowNs(h)});
      was_open[n - 1] = open;
    }
  };
  bool wrong_done = false;
  int wrong_box = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    player.watch();
    const int right = player.rightDigit();
    if (h.textAt(2, 20, 2) == "\xB2\xB2" || right == 0) return;  // the set is over
    int digit = right;
    if (!wrong_done) {
      wrong_done = true;
      wrong_box = digit = right % 4 + 1;
    }
    h.type(static_cast<uint16_t>('0' + digit));
  };
  runTilehunt(host);
  ASSERT_TRUE(host.stoppedWaitingForKey());

  const auto tones = tonesOfPlay(host.speakerEvents());
  std::size_t at = 0;
  const std::vector<Tone> previews = {{500, 2}, {450, 2}, {400, 2}, {360, 2}};
  expectTones(tones, at, previews, "previews", false);
  // Each preview tone starts as its box opens.
  ASSERT_GE(openings.size(), 5u);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(openings[n - 1].first, n);
    EXPECT_EQ(openings[n - 1].second, tones[static_cast<std::size_t>(n - 1)].start_ns) << "box " << n;
    // Each box stays open for the long pause: 37 to 38 ticks.
    if (n > 1) {
      const int64_t open_ns = openings[n - 1].second - openings[n - 2].second;
      EXPECT_GT(open_ns, ticksToNs(37)) << "box " << n - 1;
      EXPECT_LE(open_ns, ticksToNs(38)) << "box " << n - 1;
    }
  }
  at += 4;
  // The buzz starts as the wrong box opens.
  expectTones(tones, at, {{50, 18}}, "buzz");
  EXPECT_EQ(openings[4].first, wrong_box);
  EXPECT_EQ(openings[4].second, tones[at].start_ns);
  at += 1;
  for (int match = 1; match <= 4; ++match) {
    expectTones(tones, at, matchFanfare(), "match " + std::to_string(match));
    at += 16;
  }
  expectTones(tones, at, setFanfare(), "set fanfare");
  at += 16;
  expectTones(tones, at, previews, "the next set's previews", false);
}

// The blink colours and the level colour seen at polling points, with the time they were seen.
struct ColourSeen {
  int64_t at_ns;
  int colour;
};

TEST(TilehuntSound, FanfaresKeepStepWithTheirTonesInTheFirstGameAndRunAheadAfterTheParade) {
  WordFolder folder;
  folder.writeWords("TILE3.WRD", levelWords(kLevel));
  HeadlessHost host("3", 8);
  host.setDirectory(folder.path());
  Player player(host);
  std::vector<ColourSeen> colours;
  host.on_poll = [&](HeadlessHost& h) {
    const int colour = h.console().gfx_background;
    if (colours.empty() || colours.back().colour != colour) colours.push_back({nowNs(h), colour});
  };
  ASSERT_EQ(playGames(host, player, 2), 40);

  const auto events = host.speakerEvents();
  const auto tones = tonesOfPlay(events);
  const auto tune = tuneNotes(events);
  ASSERT_FALSE(tune.empty());
  const int64_t first_parade_ns = tune.front().start_ns;

  // Each blink: the colours seen from a fanfare's first colour until the level colour is back.
  struct Blink {
    std::vector<ColourSeen> colours;
    int64_t restored_ns = -1;
  };
  std::vector<Blink> blinks;
  for (const auto& seen : colours) {
    if (seen.colour != 0) {
      if (blinks.empty() || blinks.back().restored_ns >= 0) blinks.emplace_back();
      blinks.back().colours.push_back(seen);
    } else if (!blinks.empty() && blinks.back().restored_ns < 0) {
      blinks.back().restored_ns = seen.at_ns;
    }
  }

  int fanfares[2][2] = {};  // [game][match, set]
  std::size_t blink = 0;
  for (std::size_t i = 0; i + 16 <= tones.size(); ++i) {
    const bool match = tones[i].freq_hz == 510 && tones[i + 1].freq_hz == 520;
    const bool set = tones[i].freq_hz == 600 && tones[i + 1].freq_hz == 700;
    if (!match && !set) continue;
    const int game = tones[i].start_ns < first_parade_ns ? 0 : 1;
    const std::string what = std::string(game == 0 ? "game 1, " : "game 2, ") + (match ? "match" : "set") +
                             " fanfare at " + std::to_string(tones[i].start_ns / 1e9) + " s";
    ++fanfares[game][match ? 0 : 1];
    expectTones(tones, i, match ? matchFanfare() : setFanfare(), what);
    ASSERT_LT(blink, blinks.size()) << what;
    const Blink& b = blinks[blink++];
    // The blink colour n belongs to the n-th rising tone, or to the n-th 600 Hz tone.
    auto blinkTone = [&](int n) { return tones[i + static_cast<std::size_t>(match ? n - 1 : 2 * (n - 1))]; };
    int last = 0;
    for (const auto& seen : b.colours) {
      EXPECT_GT(seen.colour, last) << what;
      last = seen.colour;
      if (game == 0) {
        EXPECT_EQ(seen.at_ns, blinkTone(seen.colour).start_ns) << what << ", colour " << seen.colour;
      } else {
        EXPECT_EQ(seen.at_ns, b.restored_ns) << what << ", colour " << seen.colour;
      }
    }
    if (game == 0) {
      // Each colour change waited for its tone to start; the level colour returns with the last
      // rising tone of a match, and by the last tone of a set fanfare.
      EXPECT_GE(last, 7) << what;
      EXPECT_EQ(b.restored_ns, match ? tones[i + 7].start_ns : tones[i + 15].start_ns) << what;
    } else {
      // The requests returned at once: the blinking was over before the first tone had ended.
      EXPECT_LT(b.restored_ns, tones[i].end_ns) << what;
    }
    i += 15;
  }
  EXPECT_EQ(blink, blinks.size());
  EXPECT_EQ(fanfares[0][0], 20);
  EXPECT_EQ(fanfares[0][1], 5);
  EXPECT_EQ(fanfares[1][0], 20);
  EXPECT_EQ(fanfares[1][1], 5);
}

TEST(TilehuntSound, EveryParadePlaysTheFourTunePartsInOrderWithoutAGap) {
  // The tune as the sound service plays its four parts queued back to back.
  static const char* const kParts[] = {
      "T80 O2 MB MS L8 O1AO2C#E4 O1A16P16O2 C#16E5. O1AO2C#E4 O1A16P16O2C#16E5.",
      "T80 O2 MB MS L8 DF#A4 D16P16F#16A5. O1 AO2C#E4 O1A16P16O2C#16E5",
      "T80 O2 MB MS L8 E16E16E8 E16E16E8",
      "T80 O2 MB MS L8 E16E16E16 D. C# O1 B A. A8O2 C#16E8A4",
  };
  HeadlessHost reference;
  reference.run({}, [](Services& sv) {
    for (const char* part : kParts) sv.playTune(part);
    sv.tickCounterWait(400);
  });
  const auto expected = reference.speakerEvents();
  ASSERT_FALSE(expected.empty());
  // The whole tune lasts 17.175 s; its last note sounds for three quarters of its 0.75 s.
  EXPECT_NEAR((expected.back().end_ns - expected.front().start_ns) / 1e9, 17.175 - 0.1875, 1e-6);

  WordFolder folder;
  folder.writeWords("TILE2.WRD", levelWords(2));
  HeadlessHost host("2", 4);
  host.setDirectory(folder.path());
  Player player(host);
  ASSERT_EQ(playGames(host, player, 2), 40);
  const auto notes = tuneNotes(host.speakerEvents());
  ASSERT_EQ(notes.size(), 2 * expected.size());
  for (std::size_t parade = 0; parade < 2; ++parade) {
    SCOPED_TRACE("parade " + std::to_string(parade + 1));
    const std::size_t first = parade * expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const SpeakerEvent& got = notes[first + i];
      EXPECT_EQ(got.freq_hz, expected[i].freq_hz) << "note " << i + 1;
      EXPECT_EQ(got.start_ns - notes[first].start_ns, expected[i].start_ns - expected[0].start_ns) << "note " << i + 1;
      EXPECT_EQ(got.end_ns - got.start_ns, expected[i].end_ns - expected[i].start_ns) << "note " << i + 1;
    }
  }
}

}  // namespace
}  // namespace playden::tilehunt_test
