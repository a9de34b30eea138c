// The speaker synthesizer for the page's AudioWorklet (web/speaker-worklet.js), built on its own
// as a small standalone WebAssembly module: the worklet hands it the speaker events the program
// wrote and renders each block of samples, as the window's audio callback does.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "services/speaker_synth.h"

namespace {
std::unique_ptr<playden::SpeakerSynth> g_synth;
std::vector<int16_t> g_pcm;
std::vector<float> g_out;
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void synth_start(int sample_rate) {
  g_synth = std::make_unique<playden::SpeakerSynth>(sample_rate);
}

EMSCRIPTEN_KEEPALIVE void synth_take(double start_ns, double end_ns, uint32_t freq_hz, uint32_t pit_divisor) {
  g_synth->take(
      playden::SpeakerEvent{static_cast<int64_t>(start_ns), static_cast<int64_t>(end_ns), freq_hz, pit_divisor});
}

// Renders `count` samples, the first standing for console time first_sample_ns; returns where
// they are, as floats in -1..1.
EMSCRIPTEN_KEEPALIVE float* synth_render(double first_sample_ns, int count) {
  g_pcm.resize(static_cast<std::size_t>(count));
  g_out.resize(static_cast<std::size_t>(count));
  g_synth->render(static_cast<int64_t>(first_sample_ns), g_pcm);
  for (int i = 0; i < count; ++i) g_out[i] = static_cast<float>(g_pcm[i]) / 32768.0f;
  return g_out.data();
}
}
