// The speaker through SDL's real audio path, with the disk driver standing in for a sound card:
// what it records must start and stop where the timeline says.
//
// The recording is timed by the card, not by the wall: SDL's disk driver paces itself with
// sleeps, which a busy machine stretches at will, so a recording steered by the monotonic clock
// drifts from it (and skips ahead, as the synthesizer does on a clock more than 100 ms away) by
// however long the scheduler held the audio thread. Here the console clock the speaker reads is
// the card's own, a block of samples per callback, as a sound card's is, so what is checked
// within a millisecond is what this package decides: where the synthesizer puts the timeline's
// edges among the samples it hands to SDL. How it follows a jittery or drifting clock is
// SpeakerSynth.FollowsAJitteryOrDriftingCallerClockWithin1Ms.
#include "services/host/speaker_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "services/speaker_synth.h"

namespace playden {
namespace {

constexpr int kRate = 44100;        // the device's rate: the disk driver takes what is asked
constexpr int kBlockSamples = 512;  // and the block size

int64_t samplesToNs(int64_t samples) { return samples * 1'000'000'000 / kRate; }

// Waits (in the test) until `done` holds; false after `seconds`, a deadline for a fault only.
bool eventually(const std::function<bool()>& done, double seconds = 60) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Sample positions where the recording turns from silence to sound (true) or back (false): a
// sound is anything louder than a tenth of the peak; a silence lasts at least 5 ms.
std::vector<std::pair<int, bool>> edgesOf(const std::vector<int16_t>& samples, int rate) {
  int peak = 1;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  const int threshold = peak / 10;
  const int quiet_run = rate / 200;
  std::vector<std::pair<int, bool>> edges;
  bool sounding = false;
  int last_loud = -quiet_run;
  for (int i = 0; i < static_cast<int>(samples.size()); ++i) {
    if (std::abs(static_cast<int>(samples[i])) > threshold) {
      if (!sounding) edges.emplace_back(i, true);
      sounding = true;
      last_loud = i;
    } else if (sounding && i - last_loud >= quiet_run) {
      edges.emplace_back(last_loud + 1, false);
      sounding = false;
    }
  }
  return edges;
}

TEST(SpeakerAudio, DiskDriverRecordingHasTheToneEdgesWhereTheTimelineSaysWithinAMillisecond) {
  const std::string file = "/tmp/playden-speaker-" + std::to_string(getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  auto console = std::make_unique<Console>();
  resetConsole(*console);

  // The card's clock: the console time of the block it asks for, one block further each
  // callback (the test's own thread only reads it). It stands still at kHoldAtBlock until the
  // later tones are queued, so they are written while the audio thread runs, yet ahead of their
  // time however the two threads are scheduled.
  constexpr int64_t kHoldAtBlock = 4;
  const auto test_thread = std::this_thread::get_id();
  std::atomic<int64_t> blocks = 0;
  std::mutex held;
  std::condition_variable released;
  bool later_tones_queued = false;
  auto release = [&] {
    std::lock_guard lock(held);
    later_tones_queued = true;
    released.notify_all();
  };
  auto now = [&]() -> int64_t {
    if (std::this_thread::get_id() == test_thread) return samplesToNs(blocks.load() * kBlockSamples);
    const int64_t block = blocks.load();
    if (block == kHoldAtBlock) {
      std::unique_lock lock(held);
      released.wait(lock, [&] { return later_tones_queued; });
    }
    blocks.store(block + 1);
    return samplesToNs(block * kBlockSamples);
  };

  // Tones (start, end in ms from t0, Hz), queued ahead as background music is: the first two
  // before the device opens (the speaker is opened when first written to), the others while it
  // plays.
  const struct {
    int start_ms, end_ms, freq_hz;
  } tones[] = {{0, 60, 1000}, {110, 150, 700}, {200, 233, 1500}, {290, 300, 440}};
  constexpr int64_t t0 = 200'000'000;
  constexpr int64_t kRecordedNs = t0 + 400'000'000;  // past the last edge and a silence after it
  auto queue = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      writeSpeakerEvent(*console, makeSpeakerEvent(t0 + tones[i].start_ms * int64_t{1'000'000},
                                                   t0 + tones[i].end_ms * int64_t{1'000'000}, tones[i].freq_hz));
    }
  };
  queue(0, 1);
  {
    SpeakerAudio audio(*console, now, [] {});
    // However the test ends, the card's clock runs on, so that closing the device ends its thread.
    struct RunOn {
      std::function<void()> release;
      ~RunOn() { release(); }
    } run_on{release};
    audio.play();
    ASSERT_TRUE(audio.isOpen());
    ASSERT_TRUE(eventually([&] { return blocks.load() >= kHoldAtBlock; })) << "the device asked for no sound";
    queue(2, 3);
    release();
    ASSERT_TRUE(eventually([&] { return samplesToNs(blocks.load() * kBlockSamples) >= kRecordedNs; }))
        << "the device asked for " << blocks.load() << " blocks";
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  std::remove(file.c_str());
  const auto edges = edgesOf(samples, kRate);
  const double expected_ms[] = {0, 60, 110, 150, 200, 233, 290, 300};
  ASSERT_EQ(edges.size(), std::size(expected_ms));
  for (std::size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(edges[i].second, i % 2 == 0) << i;
    const double at_ms = (edges[i].first - edges[0].first) * 1000.0 / kRate;
    EXPECT_NEAR(at_ms, expected_ms[i], 1.0) << "edge " << i;
  }
}

}  // namespace
}  // namespace playden
