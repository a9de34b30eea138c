// The sound service: one PC-speaker voice for tones, tunes and background music, written as a
// timeline of speaker events on the console clock.
//
// Nothing here runs on a timer of its own. Every note, pause and tone becomes an entry with an
// exact start and end on the console clock; each sounding entry is written to the console's
// speaker ring, which the host renders. Entries follow one another exactly: an entry that joins
// a running sound starts at the end of the one before it, so no waiting grain ever adds up.
//
// Foreground mode: a request waits until the sounding entry (and any background entries still
// queued) has finished, then starts its entry and returns as soon as it has started.
// Background mode: a request appends to the note queue and returns at once; only a full queue
// makes it wait for room. The queue length is the number of background entries not yet finished.
//
// The music-refill event is raised when an entry finishes and the queue length falls from the
// handler's threshold n to n - 1. It is delivered at the program's next polling point, on the
// program's own flow, while delivery is on; an event raised while delivery is off is dropped.
// Every request begins with a polling point, as any step of the program does. A polling point
// reached while a request waits (or while the handler runs) notices a closed window but delivers
// nothing: the handler runs between the program's steps, never in the middle of a request, so
// its notes can never land between the notes of another tune.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "services/tune.h"

namespace playden {

struct SpeakerEvent;

// What the sound service needs of the layer it serves: the console clock, the program's polling
// point, an idle wait, and the speaker timeline to write to. The services layer provides it.
class SoundPort {
 public:
  virtual int64_t nowNs() = 0;
  // A polling point of the program: may end the program (a closed window) by throwing.
  virtual void pollPoint() = 0;
  // Sleeps until deadline_ns or until something else wakes the program.
  virtual void idleUntil(int64_t deadline_ns) = 0;
  virtual void writeSpeaker(const SpeakerEvent& event) = 0;

 protected:
  ~SoundPort() = default;
};

class Sound {
 public:
  // The longest tune part of the system is queued while a few entries still wait; this leaves
  // room to spare.
  static constexpr int kQueueCapacity = 64;

  explicit Sound(SoundPort& port);

  // Plays a tune string in the current mode; it may change the settings and the mode. In the
  // foreground it returns when its last note or pause has started.
  void playTune(std::string_view tune);
  // Plays a tone of 37-32767 Hz for 0-65535 clock ticks in the current mode. Duration 0 plays
  // nothing and silences the speaker: a sounding tone is cut short at once. In the foreground it
  // first waits for background entries still queued, like any foreground request; in the
  // background it drops them (no music-refill event follows from that).
  void playTone(int freq_hz, double duration_ticks);
  // Silences the speaker now and drops everything queued, without a refill event: what a program
  // leaves queued when it ends must not sound on over the next one.
  void cut();

  // The handler is called (at a polling point) when the note queue becomes shorter than
  // `threshold` (1 to kQueueCapacity) while the music-refill event is on.
  void registerMusicRefill(int threshold, std::function<void()> handler);
  void musicRefillEvent(bool on);

  // Entries (notes, pauses, tones) queued and not yet finished, the sounding one included.
  int queueLength();
  bool backgroundMode() const { return settings_.background; }
  const SoundSettings& settings() const { return settings_; }

  // Waits, passing polling points, until everything scheduled has finished sounding (the
  // refill handler may go on queueing music meanwhile).
  void waitForSilence();
  // Console time at which the last scheduled entry ends.
  int64_t scheduledUntilNs() const { return timeline_end_ns_; }

  // Hooks of the services layer: the work of a polling point, and the next time at which the
  // answer of queueLength() changes (INT64_MAX when nothing is queued), or now when a raised
  // event waits to be delivered.
  void onPollPoint();
  int64_t nextEventNs();

 private:
  class RequestScope;
  void schedule(const TuneNote& note);
  void silence();
  void retire();
  bool refillDeliverable() const;
  void waitInRequest(int64_t deadline_ns);
  int64_t now();

  SoundPort& port_;
  SoundSettings settings_;
  std::deque<int64_t> queue_ends_ns_;  // background entries not yet finished, by end time
  int64_t timeline_end_ns_ = 0;        // end of the last scheduled entry
  int64_t speaker_busy_until_ns_ = 0;  // end of the last sounding part written to the speaker

  int refill_threshold_ = 0;
  std::function<void()> refill_handler_;
  bool refill_on_ = false;
  bool refill_pending_ = false;
  bool in_handler_ = false;
  int request_depth_ = 0;
};

}  // namespace playden
