// The sound service in virtual time: tune notation and timing, foreground and background modes,
// cuts, the music-refill event and its part-counter protocol, tick waits, and the WAV it renders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "services/clock.h"
#include "services/host/headless_host.h"
#include "services/services.h"
#include "services/sound_access.h"
#include "services/speaker_synth.h"

namespace playden {
namespace {

// Nanoseconds per millisecond, so that 375 * kMs is 375,000,000 ns, the length of an eighth note
// at tempo 80.
constexpr int64_t kMs = 1'000'000;

// Rounds to the nearest nanosecond, so fractional expectations such as 0.28125 s become exactly
// 281,250,000 and compare equal to the service's integer times.
int64_t secondsNs(double s) { return std::llround(s * 1e9); }

// The tune parts of the word-boxes parade and of the reading game's celebration.
const char* const kParadeParts[] = {
    "T80 O2 MB MS L8 O1AO2C#E4 O1A16P16O2 C#16E5. O1AO2C#E4 O1A16P16O2C#16E5.",
    "T80 O2 MB MS L8 DF#A4 D16P16F#16A5. O1 AO2C#E4 O1A16P16O2C#16E5",
    "T80 O2 MB MS L8 E16E16E8 E16E16E8",
    "T80 O2 MB MS L8 E16E16E16 D. C# O1 B A. A8O2 C#16E8A4",
};
const char* const kCelebrationParts[] = {
    "T180 O2 MB MN L8 A.GF.GAGAFGGG ML GG2",       "T180 O2 MB MN L8 G.FE.FGFGEFFF ML FF2",
    "T180 O2 MB MN L8 C.C#D.C#C.C#D.C#CGG ML GG2", "T180 O2 MB MN L8 C.C#D.C#C.C#D.C#CAA ML AAA MN L16 CDEF",
    "T180 O2 MB MN L8 A.GF.GAGAFGGG ML GG2",       "T180 O2 MB MN L8 GFE L4 G. A L2 O3 C.",
};

// Runs a program on a fresh headless host and returns the host for inspection.
template <typename Program>
std::unique_ptr<HeadlessHost> runOnHost(Program program) {
  // The host is heap-allocated and returned, so a test can read its clock and speaker events after
  // the program has finished.
  auto host = std::make_unique<HeadlessHost>();
  // The lambda captures `host` by reference, so the program can drive the same host's virtual
  // clock while it runs inside it.
  const int status = host->run({}, [&](Services& sv) { program(sv, *host); });
  // A nonzero status prints the host's unhandled-error text, so a failing program shows why it
  // failed.
  EXPECT_EQ(status, 0) << host->unhandledError();
  return host;
}

// --- Tune notation ------------------------------------------------------------------------------

TEST(TuneNotation, TunesOfTheGamesHaveTheirLengthsAndEntryCounts) {
  // Each length is the sum of its notes' entry times. For parade part 3 at T80 L8, a sixteenth
  // lasts 187.5 ms and an eighth 375 ms, so E16E16E8 takes 750 ms and the two groups take 1.5 s
  // over 6 entries. Settings commands such as T, O, MB and L add no entries.
  const struct {
    const char* tune;
    double seconds;
    int entries;
  } cases[] = {
      {kParadeParts[0], 5.925, 14},    {kParadeParts[1], 5.625, 14},      {kParadeParts[2], 1.5, 6},
      {kParadeParts[3], 4.125, 11},    {kCelebrationParts[0], 2.833, 13}, {kCelebrationParts[1], 2.833, 13},
      {kCelebrationParts[2], 3.0, 13}, {kCelebrationParts[3], 3.0, 18},   {kCelebrationParts[5], 2.333, 6},
  };
  // Each tune runs on a fresh host, so settings and the clock from one case cannot leak into the
  // next.
  for (const auto& c : cases) {
    int queued = 0;
    int64_t returned_ns = -1;
    const auto host = runOnHost([&](Services& sv, HeadlessHost& h) {
      // MB in each tune makes playTune return at time 0 with every note queued. queueLength then
      // equals the note count, and waitForSilence advances virtual time by the tune's full length.
      // The 1 ms tolerance covers lengths such as 2.833 s that are not whole milliseconds.
      sv.playTune(c.tune);
      returned_ns = h.nowNs();
      queued = soundOf(sv).queueLength();
      soundOf(sv).waitForSilence();
    });
    EXPECT_EQ(returned_ns, 0) << c.tune << ": background tunes return at once";
    EXPECT_EQ(queued, c.entries) << c.tune;
    EXPECT_NEAR(static_cast<double>(host->nowNs()), c.seconds * 1e9, 1e6) << c.tune;
  }
}

// The cases show octave O3 running from middle C up through A 440 Hz. > and < shift the octave by
// one, and -, + and # flatten or sharpen by a semitone. Lower-case letters are accepted, and O0 C
// and O6 B are the two ends of the range.
TEST(TuneNotation, PitchFollowsEqualTemperamentFromMiddleC) {
  const struct {
    const char* tune;
    double freq_hz;
  } cases[] = {
      {"O3 A", 440.0},     {"O2 A", 220.0},      {"O1 A", 110.0},    {"O4 C", 523.2511},
      {"O2 C#", 138.5913}, {"O0 C", 32.7032},    {"O6 B", 3951.066}, {"O3 B-", 466.1638},
      {"o3 a+", 466.1638}, {"O3 > C", 523.2511}, {"O3 < A", 220.0},  {"O3 A#", 466.1638},
  };
  for (const auto& c : cases) {
    SoundSettings settings;
    // parseTune takes the settings by reference and applies the tune's commands to them. Each case
    // starts from the defaults.
    const auto notes = parseTune(c.tune, settings);
    ASSERT_EQ(notes.size(), 1u) << c.tune;
    EXPECT_NEAR(notes[0].freq_hz, c.freq_hz, 1e-3) << c.tune;
  }
}

// Worked: at T80 a quarter note is 60/80 = 750 ms, so L8 gives 375 ms. Staccato sounds 3/4 of that
// (281.25 ms), normal 7/8 (328.125 ms) and legato all of it. A dot adds half, and a length after
// the note, as in C4 or E5., overrides L. A pause P4 reports a 437.5 ms sounding time as well.
TEST(TuneNotation, LengthTempoDotAndArticulationGiveEntryAndSoundingTimes) {
  const struct {
    const char* tune;
    double entry_ms, sounding_ms;
  } cases[] = {
      {"T80 L8 MS C", 375, 281.25},
      {"T80 L8 MN C", 375, 328.125},
      {"T80 L8 ML C", 375, 375},
      {"T180 L8 C", 166.667, 145.833},
      {"C", 500, 437.5},
      {"C.", 750, 656.25},
      {"L16 C4", 500, 437.5},
      {"T80 E5.", 900, 787.5},
      {"P4", 500, 437.5},
      {"T255 L64 ML C", 14.706, 14.706},
      {"t80 l8 ms c", 375, 281.25},
  };
  for (const auto& c : cases) {
    SoundSettings settings;
    const auto notes = parseTune(c.tune, settings);
    ASSERT_EQ(notes.size(), 1u) << c.tune;
    EXPECT_NEAR(notes[0].length_ns / 1e6, c.entry_ms, 1e-3) << c.tune;
    EXPECT_NEAR(notes[0].sounding_ns / 1e6, c.sounding_ms, 1e-3) << c.tune;
  }
}

// The first tune holds only commands, so it yields no notes but leaves its tempo, octave, length,
// articulation and background mode in `settings` for the second tune. That is why the bare "A"
// comes out at 220 Hz, 375 ms and staccato.
TEST(TuneNotation, SettingsStartAtTheirValuesAndLastFromOneTuneToTheNext) {
  SoundSettings settings;
  EXPECT_FALSE(settings.background);
  EXPECT_EQ(settings.tempo, 120);
  EXPECT_EQ(settings.octave, 4);
  EXPECT_EQ(settings.default_length, 4);
  EXPECT_EQ(settings.articulation, Articulation::Normal);
  EXPECT_TRUE(parseTune("T80 O2 MB MS L8", settings).empty());
  const auto notes = parseTune("A", settings);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].background);
  EXPECT_NEAR(notes[0].freq_hz, 220.0, 1e-9);
  EXPECT_EQ(notes[0].length_ns, 375 * kMs);
  EXPECT_EQ(notes[0].sounding_ns, secondsNs(0.28125));
}

// Every case follows valid "O3 L8 " commands, and tempo starts at 99. The checks then show that a
// tune failing partway changes no setting at all, not even the ones it had already parsed. The
// error text carries the position of the fault.
TEST(TuneNotation, UnknownCommandsAndValuesOutOfRangeAreIllegalFunctionCalls) {
  const char* const cases[] = {"X",   "T20", "T256", "O7", "L0",  "L65", "C0",  "C65", "P",
                               "P0",  "MX",  "M",    "T",  "C..", "O6>", "O0<", "C$",  "T99999999999999",
                               "A-#", "N5"};
  for (const char* tune : cases) {
    SoundSettings settings;
    settings.tempo = 99;
    try {
      parseTune(std::string("O3 L8 ") + tune, settings);
      ADD_FAILURE() << '"' << tune << "\" was accepted";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), error_code::kIllegalFunctionCall) << tune;
      EXPECT_NE(std::string(e.what()).find("position"), std::string::npos) << e.what();
    }
    EXPECT_EQ(settings.tempo, 99) << tune << ": settings change only for a valid tune";
    EXPECT_EQ(settings.octave, 4) << tune;
  }
}

// The bad Q rejects the whole string, so the valid T80, MB and CDE before it neither queue notes
// nor switch background on. The uncaught 10 Hz error then ends the program with status 1, and no
// speaker event is ever written.
TEST(TuneNotation, ABadTuneThroughTheServiceChangesNothingAndIsReported) {
  int queued = -1;
  bool background = true;
  HeadlessHost host;
  const int status = host.run({}, [&](Services& sv) {
    try {
      sv.playTune("T80 MB CDE Q");
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), error_code::kIllegalFunctionCall);
    }
    queued = soundOf(sv).queueLength();
    background = soundOf(sv).backgroundMode();
    sv.playTone(10, 1);  // below the speaker's range
  });
  EXPECT_EQ(queued, 0);
  EXPECT_FALSE(background);
  EXPECT_EQ(status, 1);
  EXPECT_NE(host.unhandledError().find("10 Hz"), std::string::npos) << host.unhandledError();
  EXPECT_TRUE(host.speakerEvents().empty());
}

// --- Foreground, background, cuts ------------------------------------------------------------------

TEST(Sound, ForegroundToneRequestWaitsForTheSoundingToneThenReturnsAsItsOwnStarts) {
  // Tones last 2 ticks. The first returns at once because nothing sounds, and each later one waits
  // for the sounding tone to end and returns as its own starts. The three events therefore sit
  // back to back at 0, 2 and 4 ticks.
  std::vector<int64_t> returned;
  const auto host = runOnHost([&](Services& sv, HeadlessHost& h) {
    for (int freq : {500, 450, 400}) {
      sv.playTone(freq, 2);
      returned.push_back(h.nowNs());
    }
    soundOf(sv).waitForSilence();
  });
  EXPECT_EQ(returned, (std::vector<int64_t>{0, ticksToNs(2), 2 * ticksToNs(2)}));
  const auto& events = host->speakerEvents();
  ASSERT_EQ(events.size(), 3u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].start_ns, static_cast<int64_t>(i) * ticksToNs(2));
    EXPECT_EQ(events[i].end_ns, static_cast<int64_t>(i + 1) * ticksToNs(2));
  }
  EXPECT_EQ(events[0].freq_hz, 500u);
  EXPECT_EQ(soundingDivisor(events[0]), pitDivisor(500));
}

// With MS at T80 each eighth sounds 281.25 ms of its 375 ms. The second note still starts at 375
// ms, leaving a silent gap of 93.75 ms.
TEST(Sound, StaccatoEighthAtTempo80SoundsFor281MsOfIts375) {
  int64_t returned = -1;
  const auto host = runOnHost([&](Services& sv, HeadlessHost& h) {
    sv.playTune("T80 O2 MS L8 AA");
    returned = h.nowNs();
    soundOf(sv).waitForSilence();
  });
  const auto& events = host->speakerEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].start_ns, 0);
  EXPECT_EQ(events[0].end_ns, secondsNs(0.28125));
  EXPECT_EQ(events[1].start_ns, 375 * kMs);
  EXPECT_EQ(events[0].freq_hz, 220u);
  // A foreground tune returns when its last note has started.
  EXPECT_EQ(returned, 375 * kMs);
}

// The cut comes either at once (0) or 10 ms into the 37 Hz tone. In both cases the cut and the 900
// Hz tone return at the cut time without waiting for the first tone's tick to end. Once the 900 Hz
// tone's single tick ends, the speaker is silent rather than resuming the rest of the 37 Hz tone.
TEST(Sound, DurationZeroSilencesTheSoundingToneAtOnceAndTheNextToneNeedNotWait) {
  const struct { int64_t cut_after_ns; } cases[] = {{0}, {10 * kMs}};
  for (const auto& c : cases) {
    int64_t cut_returned = -1, next_started = -1;
    const auto host = runOnHost([&](Services& sv, HeadlessHost& h) {
      sv.playTone(37, 1);
      if (c.cut_after_ns > 0) h.idleUntil(c.cut_after_ns, IdleReason::TickWait);
      sv.playTone(37, 0);
      cut_returned = h.nowNs();
      sv.playTone(900, 1);
      next_started = h.nowNs();
      soundOf(sv).waitForSilence();
    });
    EXPECT_EQ(cut_returned, c.cut_after_ns);
    EXPECT_EQ(next_started, c.cut_after_ns);
    const auto& events = host->speakerEvents();
    const int64_t t = c.cut_after_ns;
    // At t = 0 the 37 Hz tone never sounded before the cut, so it is only checked when the cut
    // comes later.
    if (t > 0) {
      EXPECT_EQ(speakerDivisorAt(events, t - 1), pitDivisor(37));
    }
    EXPECT_EQ(speakerDivisorAt(events, t), pitDivisor(900));
    EXPECT_EQ(speakerDivisorAt(events, t + ticksToNs(1)), 0u) << "the first tone does not come back";
    EXPECT_EQ(speakerDivisorAt(events, t + ticksToNs(1) - 1), pitDivisor(900));
  }
}

// The 1-tick tone has ended by tick 2, so the cut finds nothing sounding and the speaker timeline
// keeps only the tone's own event.
TEST(Sound, ACutWithNothingSoundingWritesNothing) {
  const auto host = runOnHost([](Services& sv, HeadlessHost& h) {
    sv.playTone(37, 1);
    h.idleUntil(ticksToNs(2), IdleReason::TickWait);
    sv.playTone(37, 0);
  });
  EXPECT_EQ(host->speakerEvents().size(), 1u);
}

// At T120 each quarter note is 500 ms, so CDE occupies 0 to 1.5 s. MF switches to foreground but
// leaves those notes queued. The third note sounds from 1.0 s to 1.4375 s, which is why 1.2 s must
// still be sounding.
TEST(Sound, DurationZeroWaitsForQueuedMusicInTheForegroundAndDropsItInTheBackground) {
  // Three background quarter notes (1.5 s) are queued, then a tone of duration 0 is asked for.
  for (const bool background : {false, true}) {
    int64_t returned = -1;
    const auto host = runOnHost([&](Services& sv, HeadlessHost& h) {
      sv.playTune("MB T120 L4 CDE");
      if (!background) sv.playTune("MF");
      sv.playTone(37, 0);
      returned = h.nowNs();
    });
    const auto& events = host->speakerEvents();
    if (background) {
      EXPECT_EQ(returned, 0);
      // At 1 ns even the first C is silent, so background mode drops the note that had just
      // started as well as the queued ones.
      EXPECT_EQ(speakerDivisorAt(events, 1), 0u) << "the queued music is dropped";
    } else {
      EXPECT_EQ(returned, secondsNs(1.5)) << "a foreground request waits for queued music";
      EXPECT_NE(speakerDivisorAt(events, secondsNs(1.2)), 0u) << "the last note still sounds";
      EXPECT_EQ(events.size(), 3u) << "nothing was left to cut";
    }
  }
}

// Each case uses its own HeadlessHost rather than runOnHost, because the expected status differs
// between them.
TEST(Sound, WhatAProgramLeavesQueuedIsCutWhenItEnds) {
  // A tune of 3 s in the background, then the program ends: by its own end, by an error it does
  // not handle, or by a closed window.
  const struct {
    const char* name;
    std::function<void(Services&)> end;
    int status;
  } cases[] = {
      {"end", [](Services& sv) { sv.end(); }, 0},
      {"unhandled error", [](Services& sv) { sv.raiseError(error_code::kFileNotFound); }, 1},
      {"closed window", [](Services&) { throw ProgramEnd{0}; }, 0},
  };
  for (const auto& c : cases) {
    HeadlessHost host;
    const int status = host.run({}, [&](Services& sv) {
      sv.playTune("MB T120 L4 CDEFGAB");
      // The wait lasts a little over 9 ticks. The checks then show sound just before the program's
      // end and silence from that instant on, including at 2 s and 3.4 s, where queued notes would
      // otherwise still be playing.
      sv.tickCounterWait(9);  // about half a second: the second note sounds
      c.end(sv);
    });
    EXPECT_EQ(status, c.status) << c.name;
    const int64_t ended = host.nowNs();
    const auto& events = host.speakerEvents();
    EXPECT_NE(speakerDivisorAt(events, ended - 1), 0u) << c.name;
    for (const int64_t t : {ended, ended + 1, secondsNs(2), secondsNs(3.4)}) {
      EXPECT_EQ(speakerDivisorAt(events, t), 0u) << c.name << " at " << t << " ns";
    }
  }
}

// Parade part 3 is 1.5 s long and queued in the background. When the music is not playing,
// waitForSilence has already moved the clock to 1.5 s. Either way, the note-free MF string returns
// at once, and the first foreground tone starts at 1.5 s.
TEST(Sound, ForegroundStringWithoutNotesReturnsAtOnceAndPutsTonesBackInTheForeground) {
  // With nothing queued, and with the parade music still playing.
  for (const bool music_playing : {false, true}) {
    int64_t returned = -1, first_tone = -1, second_tone = -1;
    bool background_before = false, background_after = true;
    runOnHost([&](Services& sv, HeadlessHost& h) {
      sv.playTune(kParadeParts[2]);
      background_before = soundOf(sv).backgroundMode();
      if (!music_playing) soundOf(sv).waitForSilence();
      const int64_t before = h.nowNs();
      sv.playTune("T180 O2 MF");
      returned = h.nowNs() - before;
      background_after = soundOf(sv).backgroundMode();
      sv.playTone(500, 1);
      first_tone = h.nowNs();
      sv.playTone(500, 1);
      second_tone = h.nowNs();
    });
    EXPECT_TRUE(background_before);
    EXPECT_EQ(returned, 0) << music_playing;
    EXPECT_FALSE(background_after);
    // A foreground tone waits for queued music to finish.
    EXPECT_EQ(first_tone, secondsNs(1.5)) << music_playing;
    // The second tone waits for the first tone's single tick, because foreground tones block.
    EXPECT_EQ(second_tone, first_tone + ticksToNs(1)) << music_playing;
  }
}

// After MB, playTone only queues. The queue grows 1, 2, 3 while the clock stays at 0, and the
// three 1-tick tones then play back to back, the last starting at 2 ticks.
TEST(Sound, InBackgroundModeTonesAreQueuedAndReturnAtOnce) {
  std::vector<int> lengths;
  const auto host = runOnHost([&](Services& sv, HeadlessHost& h) {
    sv.playTune("MB");
    for (int freq : {510, 520, 530}) {
      sv.playTone(freq, 1);
      lengths.push_back(soundOf(sv).queueLength());
    }
    EXPECT_EQ(h.nowNs(), 0);
    soundOf(sv).waitForSilence();
  });
  EXPECT_EQ(lengths, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(host->nowNs(), 3 * ticksToNs(1));
  EXPECT_EQ(host->speakerEvents().back().start_ns, 2 * ticksToNs(1));
}

// The string holds kQueueCapacity + 6 quarter notes of 500 ms each. The request can return only
// once six notes have finished to make room, at 6 × 500 ms = 3 s, and it leaves the queue full.
TEST(Sound, AFullQueueMakesTheRequestWaitForRoom) {
  int64_t returned = -1;
  int queued = -1;
  runOnHost([&](Services& sv, HeadlessHost& h) {
    sv.playTune("MB T120 L4 " + std::string(Sound::kQueueCapacity + 6, 'C'));
    returned = h.nowNs();
    queued = soundOf(sv).queueLength();
  });
  static_assert(Sound::kQueueCapacity >= 24);
  EXPECT_EQ(returned, 6 * 500 * kMs);
  EXPECT_EQ(queued, Sound::kQueueCapacity);
}

// --- Music-refill event ---------------------------------------------------------------------------

struct HandlerCall {
  // The value of the part counter as the handler saw it, before the handler advances it.
  int counter;
  // Queue length at the moment of the call, which shows where the threshold sits.
  int queue_length;
  int64_t at_ns;
};

// The part-counter protocol as the games run it, paced by tick waits like their animations.
// Returns the handler's calls; `end_ns` is when the last entry finished.
std::vector<HandlerCall> playPiece(Services& sv, HeadlessHost& host, int threshold,
                                   const std::vector<const char*>& parts, int64_t& end_ns) {
  // Delivery is switched off before the handler is registered and switched on only after `counter`
  // is set to 2. Parts[0] is queued by the caller itself. The handler's call with counter c queues
  // parts[c-1] for c from 2 to k, and its call with counter k+1 switches delivery off. A piece of
  // k parts therefore produces exactly k calls.
  std::vector<HandlerCall> calls;
  const int k = static_cast<int>(parts.size());
  int counter = 0;
  soundOf(sv).musicRefillEvent(false);
  soundOf(sv).registerMusicRefill(threshold, [&] {
    calls.push_back({counter, soundOf(sv).queueLength(), host.nowNs()});
    if (counter <= k) {
      sv.playTune(parts[counter - 1]);
    } else {
      soundOf(sv).musicRefillEvent(false);
    }
    ++counter;
  });
  counter = 2;
  soundOf(sv).musicRefillEvent(true);
  sv.playTune(parts[0]);
  while (soundOf(sv).queueLength() > 0) sv.tickCounterWait(2);
  end_ns = soundOf(sv).scheduledUntilNs();
  return calls;
}

TEST(MusicRefill, PartCounterProtocolQueuesEveryPartWithoutAGapAndThenSwitchesItselfOff) {
  const struct {
    int threshold;
    std::vector<const char*> parts;
    double total_seconds;
  } pieces[] = {
      {4, {std::begin(kParadeParts), std::end(kParadeParts)}, 17.175},
      {6, {std::begin(kCelebrationParts), std::end(kCelebrationParts)}, 16.8333333},
  };
  for (const auto& piece : pieces) {
    std::vector<HandlerCall> calls;
    bool background_after = false;
    int64_t end_ns = 0;
    runOnHost([&](Services& sv, HeadlessHost& host) {
      calls = playPiece(sv, host, piece.threshold, piece.parts, end_ns);
      background_after = soundOf(sv).backgroundMode();
    });
    const int k = static_cast<int>(piece.parts.size());
    ASSERT_EQ(static_cast<int>(calls.size()), k) << "a call for each later part and one that switches delivery off";
    for (int i = 0; i < k; ++i) {
      EXPECT_EQ(calls[i].counter, i + 2);
      // Each call comes when the queue has just fallen below the threshold.
      EXPECT_EQ(calls[i].queue_length, piece.threshold - 1) << "call " << i;
    }
    // No gap: the last entry ends exactly when the parts' lengths add up to.
    EXPECT_NEAR(static_cast<double>(end_ns), piece.total_seconds * 1e9, 1e3);
    EXPECT_TRUE(background_after) << "the piece leaves the mode in background";
  }
}

TEST(MusicRefill, CelebrationQueuesPartSixWhenFiveEntriesOfPartFiveRemain) {
  std::vector<HandlerCall> calls;
  int64_t end_ns = 0;
  runOnHost([&](Services& sv, HeadlessHost& host) {
    calls = playPiece(sv, host, 6, {std::begin(kCelebrationParts), std::end(kCelebrationParts)}, end_ns);
    sv.playTune("T180 O2 MF");
    soundOf(sv).musicRefillEvent(false);
    EXPECT_FALSE(soundOf(sv).backgroundMode());
  });
  ASSERT_EQ(calls.size(), 6u);
  // Tune parts 1-4 and 8 entries of part 5 have finished: 11.667 s + 8 of part 5's entries.
  const double part5_first8 = 0.25 + 1 / 6.0 + 0.25 + 5 / 6.0;
  // Parts 1 to 4 take 11.667 s and part 5's first eight entries take 1.5 s, so the fifth call
  // comes at 13.167 s. Part 5 has 13 entries, and the queue falls below the threshold of 6 when
  // five remain. Those five last 4/6 + 2/3 s, and part 6's first eighth adds 1/6, which gives the
  // 1.5 s to the sixth call.
  EXPECT_NEAR(calls[4].at_ns / 1e9, 2.8333333 * 2 + 3.0 * 2 + part5_first8, 1e-6);
  EXPECT_NEAR((calls[5].at_ns - calls[4].at_ns) / 1e9, 1.5, 1e-6);
}

// The four half-second notes leave 3 queued at 0.5 s and 2 at 1.0 s.
TEST(MusicRefill, EventsAreDroppedWhileOffAndNeverDeliveredInsideTheHandler) {
  // Threshold 3 and four half-second notes: the queue falls from 3 to 2 at 1.0 s.
  std::vector<int64_t> called_at, returned_at;
  int depth = 0, deepest = 0;
  runOnHost([&](Services& sv, HeadlessHost& h) {
    soundOf(sv).registerMusicRefill(3, [&] {
      deepest = std::max(deepest, ++depth);
      called_at.push_back(h.nowNs());
      if (called_at.size() == 1) {
        sv.playTune("C");        // back to 3 entries; they fall to 2 again at 1.5 s ...
        // A 12-tick wait inside the handler runs past 3.5 s, when the queue falls below 3 a second
        // time.
        sv.tickCounterWait(12);  // ... while the handler is still running
      }
      returned_at.push_back(h.nowNs());
      --depth;
    });
    // Off: the fall at 1.0 s is dropped, even though delivery is switched on soon after.
    sv.playTune("MB T120 L4 CCCC");
    h.idleUntil(1200 * kMs, IdleReason::TickWait);
    soundOf(sv).musicRefillEvent(true);
    soundOf(sv).waitForSilence();
    EXPECT_TRUE(called_at.empty());
    // On: delivered at 1.0 s; the event raised at 1.5 s waits until the handler has returned.
    sv.playTune("CCCC");
    soundOf(sv).waitForSilence();
  });
  ASSERT_EQ(called_at.size(), 2u);
  // The first phase ends at 2.0 s with waitForSilence, so the second phase's fall at 1.0 s into
  // its notes comes at 3.0 s.
  EXPECT_EQ(called_at[0], 2000 * kMs + 1000 * kMs);
  EXPECT_GT(returned_at[0], 2000 * kMs + 1500 * kMs);
  // The second event is held rather than delivered recursively, and reaches the handler the moment
  // the first call returns. That is why `deepest` stays 1.
  EXPECT_EQ(called_at[1], returned_at[0]);
  EXPECT_EQ(deepest, 1);
}

// --- Tick-counter wait ----------------------------------------------------------------------------

TEST(TickWait, ReturnsAtTheChangeAfterTheLimit) {
  // The wait ends at the start of tick start + limit + 1. Starting 1000 ns before tick 5 (inside
  // tick 4), limit 1 returns at tick 6, just over one tick later. Starting 1000 ns after tick 5
  // returns at tick 7, just under two ticks later.
  const struct {
    int limit;
    int64_t offset_ns;  // start relative to the beginning of tick 5
    double min_ticks, max_ticks;
  } cases[] = {
      {1, -1000, 1.0, 1.001},  // just before a tick: just over one tick
      {1, +1000, 1.999, 2.0},  // just after: just under two
      {2, -1000, 2.0, 2.001},
      {37, -1000, 37.0, 37.001},
  };
  for (const auto& c : cases) {
    int64_t started = 0, returned = 0;
    runOnHost([&](Services& sv, HeadlessHost& h) {
      h.idleUntil(tickStartNs(5) + c.offset_ns, IdleReason::TickWait);
      started = h.nowNs();
      sv.tickCounterWait(c.limit);
      returned = h.nowNs();
    });
    const int64_t start_tick = tickCountAt(started);
    EXPECT_EQ(returned, tickStartNs(start_tick + c.limit + 1)) << c.limit;
    const double ticks = static_cast<double>(returned - started) / kNsPerTick;
    EXPECT_GE(ticks, c.min_ticks) << c.limit;
    EXPECT_LE(ticks, c.max_ticks) << c.limit;
  }
}

// --- What the speaker sounds like ------------------------------------------------------------------

// Rising zero crossings per second over the samples from `from` to `to`.
double zeroCrossingHz(const std::vector<int16_t>& s, std::size_t from, std::size_t to, int rate) {
  // Each rising crossing is placed between its two samples by linear interpolation. The frequency
  // is the number of whole periods between the first and last crossing divided by their distance
  // in seconds, and it is 0 when there are fewer than two crossings.
  std::vector<double> crossings;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0)
      crossings.push_back(static_cast<double>(i - 1) + -s[i - 1] / double(s[i] - s[i - 1]));
  }
  if (crossings.size() < 2) return 0;
  return (crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

std::vector<int16_t> readWavSamples(const std::string& path) {
  // A file that cannot be opened yields no samples, which makes the length check fail rather than
  // crash.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  std::vector<char> bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  std::vector<int16_t> samples;
  // Every two bytes from byte 44 on are taken as one little-endian signed 16-bit sample, and a
  // trailing odd byte is dropped.
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  return samples;
}

std::string soxStat(const std::string& path, const std::string& effects = {}) {
  // -n discards sox's output. `effects` run before stat, and 2>&1 captures stat's report, which
  // sox writes to standard error. The path is single-quoted for the shell.
  const std::string command = "sox '" + path + "' -n " + effects + " stat 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

// Returns -1 when the label is absent. Otherwise it parses the number after the first colon that
// follows the label, and std::stod skips the spaces before it.
double soxValue(const std::string& stat, const std::string& label) {
  const auto at = stat.find(label);
  if (at == std::string::npos) return -1;
  return std::stod(stat.substr(stat.find(':', at) + 1));
}

// `command -v` exits 0 only when sox is found on the PATH.
bool haveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

class SpeakerWav : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name includes the process id, so test processes running at the same time do
    // not share files. TearDown removes the directory again.
    dir_ = std::filesystem::temp_directory_path() / ("speaker_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Plays the tune to its end and writes the whole of it to a WAV file.
  std::string render(const std::string& tune, const std::string& name) {
    const std::string path = (dir_ / name).string();
    HeadlessHost host;
    host.run({}, [&](Services& sv) {
      sv.playTune(tune);
      soundOf(sv).waitForSilence();
    });
    // The WAV covers the program's whole run at 44100 Hz, from 0 to the time waitForSilence left
    // on the clock.
    EXPECT_TRUE(host.writeWav(path, 0, host.nowNs(), kRate));
    return path;
  }

  static constexpr int kRate = 44100;
  std::filesystem::path dir_;
};

TEST_F(SpeakerWav, ParadePartOneLasts5925Ms) {
  const std::string path = render(kParadeParts[0], "parade1.wav");
  // 5.925 s at 44100 Hz is about 261,292 samples, and the check allows 1 ms either way.
  EXPECT_NEAR(static_cast<double>(readWavSamples(path).size()) / kRate, 5.925, 0.001);
  if (!haveSox()) GTEST_SKIP() << "sox is not installed";
  EXPECT_NEAR(soxValue(soxStat(path), "Length (seconds)"), 5.925, 0.005);
}

TEST_F(SpeakerWav, MiddleAIs440Hz) {
  const std::string path = render("O3 A", "a440.wav");
  const auto samples = readWavSamples(path);
  // The note sounds for 7/8 of its half second; measured well inside that.
  EXPECT_NEAR(zeroCrossingHz(samples, kRate / 20, kRate * 4 / 10, kRate), 1193182.0 / 2712, 0.05);
  if (!haveSox()) GTEST_SKIP() << "sox is not installed";
  // sox's estimate is meant for a sine: it gets the fundamental alone.
  EXPECT_NEAR(soxValue(soxStat(path, "sinc -700"), "Rough   frequency"), 440, 4.4);
}

}  // namespace
}  // namespace playden
