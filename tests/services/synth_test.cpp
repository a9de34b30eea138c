// The speaker synthesizer: pitch, level, edge placement, band limiting, block independence and the
// reading of the timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "services/console.h"
#include "services/speaker_synth.h"

namespace playden {
namespace {

constexpr int64_t kMs = 1'000'000;
// Dividing a sample by 32768 gives its level as a fraction of 16-bit full scale.
constexpr double kFullScale = 32768.0;

int64_t secondsNs(double s) { return std::llround(s * 1e9); }

SpeakerEvent tone(double from_s, double to_s, double freq_hz) {
  return makeSpeakerEvent(secondsNs(from_s), secondsNs(to_s), freq_hz);
}
// A zero-length event with frequency 0 silences the speaker from its start time onward.
SpeakerEvent cut(double at_s) { return makeSpeakerEvent(secondsNs(at_s), secondsNs(at_s), 0); }

// Renders the timeline from time 0 to `seconds` in one call.
std::vector<int16_t> renderAll(const std::vector<SpeakerEvent>& events, int rate, double seconds) {
  return renderSpeakerTimeline(events, rate, 0, secondsNs(seconds));
}

// Rising zero crossings per second between two sample indexes.
double zeroCrossingHz(const std::vector<int16_t>& s, std::size_t from, std::size_t to, int rate) {
  // Same measure as the WAV test's, but it keeps only the first and last interpolated crossings
  // and a count.
  double first = -1, last = -1;
  int count = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = static_cast<double>(i - 1) + -s[i - 1] / static_cast<double>(s[i] - s[i - 1]);
      if (first < 0) first = at;
      last = at;
      ++count;
    }
  }
  return count < 2 ? 0 : (count - 1) * rate / (last - first);
}

// Where the output first crosses `level` after `from`, with linear interpolation between samples.
double crossing(const std::vector<int16_t>& s, std::size_t from, double level) {
  // Catches a crossing of `level` in either direction. The fractional index is interpolated
  // linearly, and -1 means the level is never crossed.
  for (std::size_t i = from + 1; i < s.size(); ++i) {
    if ((s[i - 1] < level) != (s[i] < level)) {
      return static_cast<double>(i - 1) + (level - s[i - 1]) / static_cast<double>(s[i] - s[i - 1]);
    }
  }
  return -1;
}

// Amplitude of the component at freq_hz (Hann-windowed single-bin DFT).
double amplitudeAt(const std::vector<int16_t>& s, std::size_t from, std::size_t to, double freq_hz, int rate) {
  // The phase uses the absolute sample index while the Hann window uses the offset from `from`. A
  // sine of amplitude A sums to about A × wsum / 2, so the 2 / wsum factor recovers A.
  double re = 0, im = 0, wsum = 0;
  const double n = static_cast<double>(to - from);
  for (std::size_t i = from; i < to; ++i) {
    const double k = static_cast<double>(i - from);
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
    const double phase = 2 * std::numbers::pi * freq_hz * static_cast<double>(i) / rate;
    re += w * s[i] * std::cos(phase);
    im += w * s[i] * std::sin(phase);
    wsum += w;
  }
  return 2 * std::hypot(re, im) / wsum;
}

// The tone sounds from 0.1 s to 0.6 s. Pitch is measured from 0.2 s to 0.5 s within 0.05% of the
// timer's actual pitch for the divisor. Both peaks must lie between 45% and 75% of full scale, and
// after 0.7 s the output must stay under 3%.
TEST(SpeakerSynth, SquareWaveHasTheTimersPitchAboutHalfFullScaleAndComesToRest) {
  for (const int rate : {44100, 48000}) {
    for (const double freq : {37.0, 440.0, 2200.0, 4596.0}) {
      const auto s = renderAll({tone(0.1, 0.6, freq)}, rate, 0.8);
      const double pitch = pitPitchHz(pitDivisor(freq));
      EXPECT_NEAR(zeroCrossingHz(s, rate / 5, rate / 2, rate), pitch, pitch * 5e-4) << freq << " Hz at " << rate;
      const auto [lo, hi] = std::minmax_element(s.begin() + rate / 10, s.begin() + rate * 6 / 10);
      EXPECT_GT(*hi / kFullScale, 0.45) << freq;
      EXPECT_LT(*hi / kFullScale, 0.75) << freq;
      EXPECT_LT(*lo / kFullScale, -0.45) << freq;
      EXPECT_GT(*lo / kFullScale, -0.75) << freq;
      const auto rest = std::minmax_element(s.begin() + rate * 7 / 10, s.end());
      // Off steps to rest; only the high-pass filter's slow recovery is left.
      EXPECT_LT(std::max(-*rest.first, +*rest.second) / kFullScale, 0.03) << freq << " Hz does not come to rest";
    }
  }
}

TEST(SpeakerSynth, EdgesLandAtTheirExactFractionalSample) {
  constexpr int kRate = 44100;
  for (const double fraction : {0.0, 0.25, 0.5, 0.9}) {
    const double start_s = (2205 + fraction) / kRate;  // 50 ms and a bit
    const double stop_s = start_s + 0.10025;           // a quarter period after an edge of the square
    const auto s = renderAll({tone(start_s, stop_s, 1000)}, kRate, 0.3);
    // Half the peak level marks the midpoint of an on or off edge.
    const double half = SpeakerSynth::kPeakLevel / 2;
    EXPECT_NEAR(crossing(s, 0, half), start_s * kRate, 0.05) << "on, " << fraction;
    // Off is a step to rest from whichever level the square was at.
    const std::size_t before_off = static_cast<std::size_t>(stop_s * kRate) - 3;
    // Whether the step to rest is read as falling through +half or rising through -half depends on
    // the square's level a few samples before the off time.
    const double level = s[before_off] > 0 ? half : -half;
    EXPECT_NEAR(crossing(s, before_off, level), stop_s * kRate, 0.05) << "off, " << fraction;
  }
}

// A tone near 3520 Hz has odd harmonics above 22050 Hz. The 9th, near 31.7 kHz, would fold back to
// about 12.4 kHz. The 0.003 limit is about -50 dB relative to the fundamental.
TEST(SpeakerSynth, HarmonicsAboveHalfTheSampleRateDoNotFoldBack) {
  constexpr int kRate = 44100;
  const double pitch = pitPitchHz(pitDivisor(3520));
  const auto s = renderAll({tone(0, 1.0, 3520)}, kRate, 1.0);
  const std::size_t from = kRate / 4, to = kRate * 3 / 4;
  const double fundamental = amplitudeAt(s, from, to, pitch, kRate);
  for (const int harmonic : {9, 11, 13, 15}) {
    const double h = harmonic * pitch;
    const double alias = std::abs(h - std::round(h / kRate) * kRate);
    // A square made of plain jumps would show these at 1/harmonic of the fundamental (-20 dB).
    EXPECT_LT(amplitudeAt(s, from, to, alias, kRate) / fundamental, 0.003)
        << "harmonic " << harmonic << " at " << alias;
  }
}

// Block sizes cycle through the list until the buffer is full. Only the first call names a start
// time, and later calls continue from where the previous one stopped. The result may differ from
// one whole render by 1 at most, to allow for rounding.
TEST(SpeakerSynth, RenderingInBlocksOfAnySizeGivesTheSameSound) {
  constexpr int kRate = 48000;
  const std::vector<SpeakerEvent> events = {tone(0.01, 0.2, 500), cut(0.12),           tone(0.12, 0.3, 700),
                                            tone(0.3, 0.4, 700),  tone(0.45, 0.6, 37), tone(0.6, 0.65, 4000)};
  const auto whole = renderAll(events, kRate, 0.8);
  SpeakerSynth synth(kRate);
  synth.take(events);
  std::vector<int16_t> blocks(whole.size());
  const std::size_t sizes[] = {1, 7, 64, 333, 1024, 4096};
  for (std::size_t at = 0, k = 0; at < blocks.size(); ++k) {
    const std::size_t n = std::min(sizes[k % std::size(sizes)], blocks.size() - at);
    if (at == 0) {
      synth.render(0, {blocks.data(), n});
    } else {
      synth.render({blocks.data() + at, n});
    }
    at += n;
  }
  int worst = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(whole[i] - blocks[i]));
  EXPECT_LE(worst, 1);
}

// Two adjacent 440 Hz events must render the same as one long event. A restart of the square at
// 0.3 s would show as a large difference.
TEST(SpeakerSynth, NotesOfTheSamePitchJoinWithoutAPhaseReset) {
  constexpr int kRate = 44100;
  const auto one = renderAll({tone(0.05, 0.55, 440)}, kRate, 0.6);
  const auto two = renderAll({tone(0.05, 0.3, 440), tone(0.3, 0.55, 440)}, kRate, 0.6);
  int worst = 0;
  for (std::size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::abs(one[i] - two[i]));
  EXPECT_LE(worst, 1);
}

// Each 441-sample (10 ms) block is given the caller's clock. That clock drifts by drift_ppm and
// jitters by -1 to +1 times jitter_ms, chosen from k*7919 % 7. With +200 ppm the caller reaches
// 2.0 s after 1.9996 s of samples, so the onset is expected near sample 88182. The tolerance is 44
// samples (1 ms), and the onset is searched for from 1 s on.
TEST(SpeakerSynth, FollowsAJitteryOrDriftingCallerClockWithin1Ms) {
  constexpr int kRate = 44100;
  constexpr std::size_t kBlock = 441;
  const struct {
    double jitter_ms;
    double drift_ppm;
  } cases[] = {{0, 0}, {3, 0}, {3, 200}, {0, -200}};
  for (const auto& c : cases) {
    SpeakerSynth synth(kRate);
    synth.take(tone(2.0, 2.2, 800));
    std::vector<int16_t> out(static_cast<std::size_t>(3 * kRate));
    for (std::size_t at = 0, k = 0; at < out.size(); at += kBlock, ++k) {
      const double true_s = static_cast<double>(at) / kRate;
      const double jitter = static_cast<double>(static_cast<int>(k * 7919 % 7) - 3) / 3.0 * c.jitter_ms * 1e-3;
      synth.render(secondsNs(true_s * (1 + c.drift_ppm * 1e-6) + jitter), {out.data() + at, kBlock});
    }
    const double expected = 2.0 / (1 + c.drift_ppm * 1e-6) * kRate;
    const double onset = crossing(out, kRate, SpeakerSynth::kPeakLevel / 2);
    EXPECT_NEAR(onset, expected, kRate * 1e-3) << c.jitter_ms << " ms jitter, " << c.drift_ppm << " ppm";
  }
}

// The 600 Hz tone was written before the cut at 50 ms, so the cut drops it, and 150 ms stays
// silent. The 700 Hz tone written after the cut sounds from 50 to 80 ms.
TEST(SpeakerTimeline, ALaterEventSupersedesEarlierOnesFromItsStartOn) {
  // A tone, then a cut at 50 ms and a new tone; a queued tone that the cut dropped.
  const std::vector<SpeakerEvent> events = {
      makeSpeakerEvent(0, 100 * kMs, 500), makeSpeakerEvent(100 * kMs, 200 * kMs, 600),
      makeSpeakerEvent(50 * kMs, 50 * kMs, 0), makeSpeakerEvent(50 * kMs, 80 * kMs, 700)};
  const struct {
    int64_t at_ns;
    double freq_hz;
  } cases[] = {{0, 500}, {49 * kMs, 500}, {50 * kMs, 700}, {79 * kMs, 700}, {80 * kMs, 0}, {150 * kMs, 0}};
  for (const auto& c : cases) EXPECT_EQ(speakerDivisorAt(events, c.at_ns), pitDivisor(c.freq_hz)) << c.at_ns;
}

// makeSpeakerEvent keeps whole hertz and stores divisor 2712, whose real pitch is 439.964 Hz.
TEST(SpeakerTimeline, EventsCarryTheTimerDivisorThatSounds) {
  const SpeakerEvent e = makeSpeakerEvent(0, 1, 440);
  EXPECT_EQ(e.freq_hz, 440u);
  EXPECT_EQ(soundingDivisor(e), 2712u);
  EXPECT_NEAR(pitPitchHz(2712), 439.964, 1e-3);
  // An event that names only whole hertz sounds at the nearest divisor.
  SpeakerEvent plain{0, 1, 440, 0};
  EXPECT_EQ(soundingDivisor(plain), 2712u);
}

TEST(SpeakerRing, ReaderGetsEveryEventInOrderAndCountsWhatItFellBehindOn) {
  auto console = std::make_unique<Console>();
  resetConsole(*console);
  SpeakerRingReader reader;
  std::vector<SpeakerEvent> got;
  for (int i = 0; i < 3; ++i) writeSpeakerEvent(*console, makeSpeakerEvent(i, i + 1, 100 + i));
  EXPECT_EQ(reader.read(*console, got), 3u);
  EXPECT_EQ(got[2].freq_hz, 102u);
  // Writing a full ring plus 88 events leaves the reader behind by more than the ring can hold. It
  // loses events 0 to 88, 89 in all, and receives the rest from event 89 (1089 Hz) through event
  // kSpeakerRingSize + 87.
  for (int i = 0; i < kSpeakerRingSize + 88; ++i) writeSpeakerEvent(*console, makeSpeakerEvent(i, i + 1, 1000 + i));
  got.clear();
  // A whole ring behind: the oldest slot counts as lost too, since a writer in another thread
  // may be overwriting it at that very moment.
  EXPECT_EQ(reader.read(*console, got), static_cast<std::size_t>(kSpeakerRingSize - 1));
  EXPECT_EQ(reader.lost(), 89u);
  EXPECT_EQ(got.front().freq_hz, 1089u);
  EXPECT_EQ(got.back().freq_hz, static_cast<uint32_t>(1000 + kSpeakerRingSize + 87));
  // A reader that has caught up gets nothing.
  EXPECT_EQ(reader.read(*console, got), 0u);
}

}  // namespace
}  // namespace playden
