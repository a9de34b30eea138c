// The PC speaker as a sound: turns the speaker timeline of the console (SpeakerEvent records,
// written by the sound service) into 16-bit PCM at any sample rate.
//
// The voice is the square wave of the PC's timer: a whole-number divisor of 1193182 Hz, so the
// pitch is 1193182 / N. Every edge is placed at its exact fractional sample as a band-limited step
// (a blip-buffer style sum of windowed-sinc steps), so nothing aliases or clicks; the phase runs
// on from note to note; turning the speaker off is a band-limited step to rest; a gentle
// high-pass keeps the output free of DC. The peak level is about half of full scale.
//
// How the timeline is read: the events are taken in the order they were written. At console time
// t the speaker plays the most recently written event whose start is at or before t, provided t
// lies before that event's end; otherwise it is silent. So a later event supersedes every earlier
// one from its start on, and a cut is written as an empty event {now, now, 0} that silences
// whatever was playing or queued.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "services/console.h"
#include "services/layer_private.h"

namespace playden {

// The divisor the timer is loaded with for a frequency: round(1193182 / f), within 1..65536.
uint32_t pitDivisor(double freq_hz);
// The pitch a divisor makes.
double pitPitchHz(uint32_t divisor);

// An event as the sound service writes it: freq_hz is the requested pitch rounded to whole hertz,
// and `pit_divisor` carries the timer divisor, which is what sounds.
SpeakerEvent makeSpeakerEvent(int64_t start_ns, int64_t end_ns, double freq_hz);
// The divisor that sounds for an event (0 for a silent one).
uint32_t soundingDivisor(const SpeakerEvent& event);

// The divisor sounding at time t by the rule above, 0 when silent.
uint32_t speakerDivisorAt(std::span<const SpeakerEvent> events_in_write_order, int64_t t_ns);

// Appends an event to the console's speaker ring (the sound service is its only writer).
void writeSpeakerEvent(Console& console, const SpeakerEvent& event);
// Copies the ring's slot of event `index`, atomically field by field; the copy is only whole if
// the writer has not come round to the slot meanwhile (SpeakerRingReader checks that).
SpeakerEvent readSpeakerSlot(const Console& console, uint64_t index);

// Follows the console's speaker ring. Safe against a writer in another thread or process: an
// event the writer may have overwritten while it was copied is counted as lost, never half-read.
class SpeakerRingReader {
 public:
  // Appends the events written since the last call to `out`; returns how many were appended.
  std::size_t read(const Console& console, std::vector<SpeakerEvent>& out);
  // Events overwritten before they could be read (the reader fell a whole ring behind).
  uint64_t lost() const { return lost_; }

 private:
  uint64_t next_ = 0;
  uint64_t lost_ = 0;
};

// A host plays the speaker from its audio callback: takeFromRing(console), then
// render(console time of the first sample, block). It renders a little behind the console clock
// (a block or so), because a request that waited for the sound before it writes its event just
// as that event starts. One synth is used from one thread only.
class SpeakerSynth {
 public:
  static constexpr double kPeakLevel = 16384.0;  // half of full scale
  // Half the width of the band-limited step, in samples; edges are prepared this far ahead.
  static constexpr int kStepHalfWidth = 16;

  explicit SpeakerSynth(int sample_rate);

  int sampleRate() const { return sample_rate_; }

  // Gives the synth the next events of the timeline, in the order they were written.
  void take(const SpeakerEvent& event);
  void take(std::span<const SpeakerEvent> events);
  // Takes whatever the console's speaker ring holds that has not been taken yet.
  void takeFromRing(const Console& console);

  // Renders the next out.size() samples. first_sample_ns is the console time the first sample
  // stands for. The first call anchors the synth there; later calls are rendered back to back at
  // the sample rate, and the given time only steers them: the synth follows the average of the
  // readings, taking up a difference slowly (at most 0.2% of the block, an inaudible pitch
  // change), and jumps only to a reading more than 100 ms away. So a caller may pass a jittery
  // clock reading each time, and a sound card's clock may drift against the console's.
  void render(int64_t first_sample_ns, std::span<int16_t> out);
  // Renders the next out.size() samples straight after the previous ones.
  void render(std::span<int16_t> out);

  // Console time of the next sample to be rendered.
  int64_t nextSampleNs() const { return static_cast<int64_t>(next_ns_); }

 private:
  void renderBlock(double start_ns, double end_ns, std::span<int16_t> out);
  void generateEdges(double window_end_ns, double block_start_ns, double ns_per_sample);
  void addStep(double position, double delta);
  void switchTo(uint32_t divisor, double at_ns, double block_start_ns, double ns_per_sample);
  void prune(double ns);

  int sample_rate_;
  bool anchored_ = false;
  double next_ns_ = 0;         // console time of the next output sample
  double edges_ns_ = 0;        // edges are generated up to here (ahead of next_ns_)
  double clock_error_ns_ = 0;  // running average of (caller's reading - next_ns_)

  SpeakerRingReader ring_;
  std::vector<SpeakerEvent> events_;  // in write order; only those that can still matter
  uint32_t divisor_ = 0;              // what sounds at edges_ns_ (0: silent)
  double phase_ = 0;                  // square-wave phase in cycles, [0, 1): high in the first half
  double level_ = 0;                  // speaker level at edges_ns_ (+-kPeakLevel or 0)

  std::vector<float> deltas_;  // band-limited steps, from the next output sample on
  double integrator_ = 0;
  double highpass_in_ = 0;
  double highpass_out_ = 0;
  double highpass_pole_;
};

// Renders the whole timeline from start_ns to end_ns (e.g. for a WAV file).
std::vector<int16_t> renderSpeakerTimeline(std::span<const SpeakerEvent> events, int sample_rate, int64_t start_ns,
                                           int64_t end_ns);

}  // namespace playden
