#include "services/speaker_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "services/atomic_field.h"
#include "services/clock.h"

namespace playden {

namespace {

constexpr int kStepPhases = 64;  // fractional positions of an edge: 1/64 of a sample
constexpr int kStepTaps = 2 * SpeakerSynth::kStepHalfWidth;
constexpr double kStepCutoff = 0.45;          // of the sample rate, just under half of it
constexpr double kHighpassHz = 2.0;           // gentle: keeps DC out, leaves 37 Hz tones square
constexpr double kHighestAudibleHz = 20000;   // a faster square is heard as silence
constexpr double kMaxSlew = 0.002;            // of a block's length, when following the caller's clock
constexpr double kClockSmoothing = 1.0 / 32;  // weight of one clock reading in the running average
constexpr double kJumpNs = 100e6;             // beyond this the synth jumps to the caller's clock

using StepKernel = std::array<std::array<double, kStepTaps>, kStepPhases>;

// A band-limited impulse (windowed sinc) for each fractional position, each summing to exactly 1,
// so that the running sum of the impulses is a band-limited step of exactly the right height.
const StepKernel& stepKernel() {
  static const StepKernel kernel = [] {
    StepKernel k{};
    constexpr double pi = std::numbers::pi;
    constexpr int half = SpeakerSynth::kStepHalfWidth;
    for (int phase = 0; phase < kStepPhases; ++phase) {
      const double frac = static_cast<double>(phase) / kStepPhases;
      double sum = 0;
      for (int m = 0; m < kStepTaps; ++m) {
        // Tap m is the sample (m - half + 1) samples from the edge's whole sample. Each sample
        // takes the impulse half a sample before it, so the running sum crosses the middle of
        // the step at the edge's exact position.
        const double x = (m - half + 1) - frac - 0.5;
        const double arg = 2 * kStepCutoff * x;
        const double sinc = std::abs(arg) < 1e-12 ? 1.0 : std::sin(pi * arg) / (pi * arg);
        const double w = (x + half) / (2.0 * half);  // 0..1 across the window
        const double blackman =
            w <= 0 || w >= 1 ? 0.0 : 0.42 - 0.5 * std::cos(2 * pi * w) + 0.08 * std::cos(4 * pi * w);
        k[phase][m] = sinc * blackman;
        sum += k[phase][m];
      }
      for (double& tap : k[phase]) tap /= sum;
    }
    return k;
  }();
  return kernel;
}

}  // namespace

uint32_t pitDivisor(double freq_hz) {
  if (!(freq_hz > 0)) return 0;
  const double n = std::round(static_cast<double>(kPitHz) / freq_hz);
  return static_cast<uint32_t>(std::clamp(n, 1.0, 65536.0));
}

double pitPitchHz(uint32_t divisor) { return divisor == 0 ? 0.0 : static_cast<double>(kPitHz) / divisor; }

SpeakerEvent makeSpeakerEvent(int64_t start_ns, int64_t end_ns, double freq_hz) {
  SpeakerEvent event{};
  event.start_ns = start_ns;
  event.end_ns = end_ns;
  event.freq_hz = freq_hz > 0 ? static_cast<uint32_t>(std::lround(freq_hz)) : 0;
  event.pit_divisor = pitDivisor(freq_hz);
  return event;
}

uint32_t soundingDivisor(const SpeakerEvent& event) {
  if (event.freq_hz == 0 && event.pit_divisor == 0) return 0;
  return event.pit_divisor != 0 ? event.pit_divisor : pitDivisor(event.freq_hz);
}

uint32_t speakerDivisorAt(std::span<const SpeakerEvent> events, int64_t t_ns) {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->start_ns <= t_ns) return t_ns < it->end_ns ? soundingDivisor(*it) : 0;
  }
  return 0;
}

// The ring works like a sequence lock: the writer publishes each slot by advancing the count, and
// a reader checks after copying whether the writer has come round to a slot it copied. A reader
// may copy a slot while the writer overwrites it, so the slot's fields are atomic: each store is a
// release, so a reader that sees any field of event j also sees the count the writer had before
// writing it (at least j), and so knows to drop the slot; each load is an acquire, so the count is
// read again only after the copy.
namespace {
template <typename T>
void storeSlotField(T& field, T value) {
  atomicStore(field, value, FieldOrder::Release);
}
template <typename T>
T loadSlotField(const T& field) {
  return atomicLoad(field, FieldOrder::Acquire);
}
}  // namespace

void writeSpeakerEvent(Console& console, const SpeakerEvent& event) {
  const uint64_t index = console.speaker_written.load(std::memory_order_relaxed);
  SpeakerEvent& slot = console.speaker[index % kSpeakerRingSize];
  storeSlotField(slot.start_ns, event.start_ns);
  storeSlotField(slot.end_ns, event.end_ns);
  storeSlotField(slot.freq_hz, event.freq_hz);
  storeSlotField(slot.pit_divisor, event.pit_divisor);
  console.speaker_written.store(index + 1, std::memory_order_release);
}

SpeakerEvent readSpeakerSlot(const Console& console, uint64_t index) {
  const SpeakerEvent& slot = console.speaker[index % kSpeakerRingSize];
  return {loadSlotField(slot.start_ns), loadSlotField(slot.end_ns), loadSlotField(slot.freq_hz),
          loadSlotField(slot.pit_divisor)};
}

std::size_t SpeakerRingReader::read(const Console& console, std::vector<SpeakerEvent>& out) {
  const uint64_t written = console.speaker_written.load(std::memory_order_acquire);
  if (written - next_ > kSpeakerRingSize) {
    lost_ += written - kSpeakerRingSize - next_;
    next_ = written - kSpeakerRingSize;
  }
  const std::size_t first = out.size();
  for (uint64_t i = next_; i < written; ++i) out.push_back(readSpeakerSlot(console, i));
  const uint64_t after = console.speaker_written.load(std::memory_order_relaxed);
  // The writer overwrites the slot of index j while it writes index j + ring size.
  if (after + 1 > next_ + kSpeakerRingSize) {
    const uint64_t torn = std::min(written, after + 1 - kSpeakerRingSize) - next_;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(first),
              out.begin() + static_cast<std::ptrdiff_t>(first + torn));
    lost_ += torn;
  }
  next_ = written;
  return out.size() - first;
}

SpeakerSynth::SpeakerSynth(int sample_rate)
    : sample_rate_(sample_rate), highpass_pole_(std::exp(-2 * std::numbers::pi * kHighpassHz / sample_rate)) {
  stepKernel();  // built here, not in an audio callback
}

void SpeakerSynth::take(const SpeakerEvent& event) { events_.push_back(event); }

void SpeakerSynth::take(std::span<const SpeakerEvent> events) {
  events_.insert(events_.end(), events.begin(), events.end());
}

void SpeakerSynth::takeFromRing(const Console& console) {
  // Reading into the synth's own list: it keeps its capacity, so a callback allocates rarely.
  ring_.read(console, events_);
}

void SpeakerSynth::render(std::span<int16_t> out) {
  if (!anchored_) {
    render(0, out);
    return;
  }
  if (out.empty()) return;
  const double end_ns = next_ns_ + static_cast<double>(out.size()) * 1e9 / sample_rate_;
  renderBlock(next_ns_, end_ns, out);
  next_ns_ = end_ns;
}

void SpeakerSynth::render(int64_t first_sample_ns, std::span<int16_t> out) {
  if (out.empty()) return;
  const double block_ns = static_cast<double>(out.size()) * 1e9 / sample_rate_;
  const auto hint = static_cast<double>(first_sample_ns);
  double end_ns;
  if (!anchored_) {
    anchored_ = true;
    next_ns_ = hint;
    edges_ns_ = hint;
    end_ns = hint + block_ns;
  } else {
    const double error = hint - next_ns_;
    if (std::abs(error) > kJumpNs) {
      // The edges already prepared stay where they are; new ones follow on the new clock.
      edges_ns_ = hint + (edges_ns_ - next_ns_);
      next_ns_ = hint;
      end_ns = hint + block_ns;
      clock_error_ns_ = 0;
    } else {
      // The caller's readings jitter: follow their average, never faster than a small slew.
      clock_error_ns_ += (error - clock_error_ns_) * kClockSmoothing;
      const double correction = std::clamp(clock_error_ns_, -kMaxSlew * block_ns, kMaxSlew * block_ns);
      clock_error_ns_ -= correction;
      end_ns = next_ns_ + block_ns + correction;
    }
  }
  renderBlock(next_ns_, end_ns, out);
  next_ns_ = end_ns;
}

void SpeakerSynth::renderBlock(double start_ns, double end_ns, std::span<int16_t> out) {
  const std::size_t n = out.size();
  const double ns_per_sample = (end_ns - start_ns) / static_cast<double>(n);
  if (deltas_.size() < n + kStepTaps + 1) deltas_.resize(n + kStepTaps + 1, 0.0);
  // A step reaches kStepHalfWidth samples before its edge, so edges are generated that far ahead.
  generateEdges(end_ns + kStepHalfWidth * ns_per_sample, start_ns, ns_per_sample);
  for (std::size_t i = 0; i < n; ++i) {
    integrator_ += deltas_[i];
    const double y = integrator_ - highpass_in_ + highpass_pole_ * highpass_out_;
    highpass_in_ = integrator_;
    highpass_out_ = y;
    out[i] = static_cast<int16_t>(std::clamp(std::lround(y), -32768L, 32767L));
  }
  deltas_.erase(deltas_.begin(), deltas_.begin() + static_cast<std::ptrdiff_t>(n));
  deltas_.resize(deltas_.size() + n, 0.0);
}

void SpeakerSynth::generateEdges(double window_end_ns, double block_start_ns, double ns_per_sample) {
  double at = edges_ns_;
  if (window_end_ns <= at) return;
  const auto whole = [](double ns) { return static_cast<int64_t>(std::floor(ns)); };
  // An event written after its start (a late writer) takes effect here, as early as possible.
  switchTo(speakerDivisorAt(events_, whole(at)), at, block_start_ns, ns_per_sample);
  while (at < window_end_ns) {
    // The next moment at which any event starts or ends.
    double change = window_end_ns;
    for (const SpeakerEvent& e : events_) {
      for (const int64_t t : {e.start_ns, e.end_ns}) {
        const auto td = static_cast<double>(t);
        if (td > at && td < change) change = td;
      }
    }
    if (divisor_ != 0) {
      const double period_ns = 1e9 / pitPitchHz(divisor_);
      double t = at;
      for (;;) {
        const double target = phase_ < 0.5 ? 0.5 : 1.0;
        const double edge = t + (target - phase_) * period_ns;
        if (edge >= change) {
          phase_ += (change - t) / period_ns;
          if (phase_ >= 1.0) phase_ -= 1.0;
          break;
        }
        level_ = target == 0.5 ? -kPeakLevel : kPeakLevel;
        addStep((edge - block_start_ns) / ns_per_sample, 2 * level_);
        phase_ = target == 0.5 ? 0.5 : 0.0;
        t = edge;
      }
    }
    at = change;
    if (at < window_end_ns) {
      switchTo(speakerDivisorAt(events_, static_cast<int64_t>(std::ceil(at))), at, block_start_ns, ns_per_sample);
    }
  }
  edges_ns_ = window_end_ns;
  prune(window_end_ns);
}

void SpeakerSynth::switchTo(uint32_t divisor, double at_ns, double block_start_ns, double ns_per_sample) {
  if (pitPitchHz(divisor) > std::min(kHighestAudibleHz, 0.5 * sample_rate_)) divisor = 0;
  if (divisor == divisor_) return;
  const double position = (at_ns - block_start_ns) / ns_per_sample;
  if (divisor == 0) {
    addStep(position, -level_);  // off: a band-limited step to rest
    level_ = 0;
  } else if (divisor_ == 0) {
    // On again: the square goes on from the phase where it stopped.
    level_ = phase_ < 0.5 ? kPeakLevel : -kPeakLevel;
    addStep(position, level_);
  }
  divisor_ = divisor;
}

void SpeakerSynth::addStep(double position, double delta) {
  if (delta == 0) return;
  auto k = static_cast<int64_t>(std::floor(position));
  auto phase = static_cast<int>(std::lround((position - static_cast<double>(k)) * kStepPhases));
  if (phase == kStepPhases) {
    ++k;
    phase = 0;
  }
  const auto& taps = stepKernel()[phase];
  for (int m = 0; m < kStepTaps; ++m) {
    // A part of a step before the first sample still to come is added to that sample, so the
    // level after the step is always right.
    const int64_t index = std::max<int64_t>(0, k - kStepHalfWidth + 1 + m);
    if (static_cast<std::size_t>(index) >= deltas_.size()) deltas_.resize(index + 1, 0.0);
    deltas_[index] += delta * taps[m];
  }
}

void SpeakerSynth::prune(double ns) {
  // Events written before the latest one that has started can never sound again.
  const auto t = static_cast<int64_t>(std::floor(ns));
  for (std::size_t i = events_.size(); i-- > 0;) {
    if (events_[i].start_ns <= t) {
      const std::size_t keep_from = events_[i].end_ns <= t ? i + 1 : i;
      events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(keep_from));
      return;
    }
  }
}

std::vector<int16_t> renderSpeakerTimeline(std::span<const SpeakerEvent> events, int sample_rate, int64_t start_ns,
                                           int64_t end_ns) {
  const auto count = static_cast<std::size_t>(
      std::max<int64_t>(0, std::llround(static_cast<double>(end_ns - start_ns) * sample_rate / 1e9)));
  std::vector<int16_t> samples(count);
  SpeakerSynth synth(sample_rate);
  synth.take(events);
  constexpr std::size_t kBlock = 4096;
  for (std::size_t at = 0; at < count; at += kBlock) {
    const std::span<int16_t> block(samples.data() + at, std::min(kBlock, count - at));
    if (at == 0) {
      synth.render(start_ns, block);
    } else {
      synth.render(block);
    }
  }
  return samples;
}

}  // namespace playden
