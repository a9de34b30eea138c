// The speaker through SDL's real audio path, in real time, with the disk driver standing in for a
// sound card: what it records must start and stop where the timeline says.
#include "services/host/speaker_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "services/speaker_synth.h"

namespace playden {
namespace {

int64_t monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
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
  const int64_t epoch = monotonicNs();
  auto now = [epoch] { return monotonicNs() - epoch; };
  {
    SpeakerAudio audio(*console, now, [] {});
    audio.play();
    ASSERT_TRUE(audio.isOpen());
    // Tones (start, end in ms from t0, Hz), queued ahead as background music is.
    const struct {
      int start_ms, end_ms, freq_hz;
    } tones[] = {{0, 60, 1000}, {110, 150, 700}, {200, 233, 1500}, {290, 300, 440}};
    const int64_t t0 = now() + 200'000'000;
    for (const auto& tone : tones) {
      writeSpeakerEvent(*console, makeSpeakerEvent(t0 + tone.start_ms * int64_t{1'000'000},
                                                   t0 + tone.end_ms * int64_t{1'000'000}, tone.freq_hz));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  std::remove(file.c_str());
  constexpr int kRate = 44100;  // the device's rate: the disk driver takes what is asked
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
