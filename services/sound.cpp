// The sound service: tones and tunes become entries on the speaker timeline (see sound.h).
#include "services/sound.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/clock.h"
#include "services/console.h"
#include "services/errors.h"
#include "services/speaker_synth.h"

namespace playden {

namespace {
constexpr int kMinToneHz = 37, kMaxToneHz = 32767;
constexpr double kMaxToneTicks = 65535;
}  // namespace

// --- The sound service -------------------------------------------------------------------------

// Marks the time in which a request runs: polling points reached then deliver no event.
class Sound::RequestScope {
 public:
  explicit RequestScope(Sound& sound) : sound_(sound) { ++sound_.request_depth_; }
  ~RequestScope() { --sound_.request_depth_; }
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  Sound& sound_;
};

Sound::Sound(SoundPort& port) : port_(port) {}

int64_t Sound::now() { return port_.nowNs(); }

void Sound::playTune(std::string_view tune) {
  port_.pollPoint();
  SoundSettings next = settings_;
  const std::vector<TuneNote> notes = parseTune(tune, next);
  settings_ = next;
  RequestScope request(*this);
  for (const TuneNote& note : notes) schedule(note);
}

void Sound::playTone(int freq_hz, double duration_ticks) {
  if (freq_hz < kMinToneHz || freq_hz > kMaxToneHz) {
    throw RunError(error_code::kIllegalFunctionCall,
                   "tone of " + std::to_string(freq_hz) + " Hz is outside 37 to 32767 Hz");
  }
  if (!(duration_ticks >= 0 && duration_ticks <= kMaxToneTicks)) {
    throw RunError(error_code::kIllegalFunctionCall,
                   "tone duration " + std::to_string(duration_ticks) + " is outside 0 to 65535 ticks");
  }
  port_.pollPoint();
  RequestScope request(*this);
  if (duration_ticks == 0) {
    // In the foreground it first waits for music still queued, like any foreground request, so
    // only a tone sounding on its own is cut; in the background it cuts the queue too.
    retire();
    if (!settings_.background && !queue_ends_ns_.empty()) waitInRequest(queue_ends_ns_.back());
    silence();
    return;
  }
  const int64_t length_ns = std::max<int64_t>(1, ticksToNs(duration_ticks));
  schedule({length_ns, length_ns, static_cast<double>(freq_hz), settings_.background});
}

void Sound::schedule(const TuneNote& note) {
  retire();
  int64_t start_ns;
  if (note.background) {
    while (static_cast<int>(queue_ends_ns_.size()) >= kQueueCapacity) waitInRequest(queue_ends_ns_.front());
    start_ns = std::max(now(), timeline_end_ns_);
    queue_ends_ns_.push_back(start_ns + note.length_ns);
  } else {
    // The entry starts when the one before it ends, exactly, however late the wait woke up.
    const bool running = now() < timeline_end_ns_;
    if (running) waitInRequest(timeline_end_ns_);
    start_ns = running ? timeline_end_ns_ : now();
  }
  timeline_end_ns_ = start_ns + note.length_ns;
  if (note.freq_hz > 0 && note.sounding_ns > 0) {
    port_.writeSpeaker(makeSpeakerEvent(start_ns, start_ns + note.sounding_ns, note.freq_hz));
    speaker_busy_until_ns_ = start_ns + note.sounding_ns;
  }
}

void Sound::silence() {
  retire();
  const int64_t t = now();
  // An empty event supersedes everything written before it from its start on.
  if (speaker_busy_until_ns_ > t) port_.writeSpeaker(makeSpeakerEvent(t, t, 0));
  speaker_busy_until_ns_ = std::min(speaker_busy_until_ns_, t);
  timeline_end_ns_ = std::min(timeline_end_ns_, t);
  queue_ends_ns_.clear();
}

void Sound::cut() {
  refill_pending_ = false;
  silence();
}

void Sound::retire() {
  const int64_t t = now();
  while (!queue_ends_ns_.empty() && queue_ends_ns_.front() <= t) {
    if (static_cast<int>(queue_ends_ns_.size()) == refill_threshold_ && refill_on_) refill_pending_ = true;
    queue_ends_ns_.pop_front();
  }
}

void Sound::waitInRequest(int64_t deadline_ns) {
  while (now() < deadline_ns) {
    port_.pollPoint();
    port_.idleUntil(deadline_ns);
    retire();
  }
}

void Sound::waitForSilence() {
  for (;;) {
    port_.pollPoint();
    if (now() >= timeline_end_ns_) return;
    port_.idleUntil(timeline_end_ns_);
  }
}

void Sound::registerMusicRefill(int threshold, std::function<void()> handler) {
  if (threshold < 1 || threshold > kQueueCapacity) {
    throw RunError(error_code::kIllegalFunctionCall, "music-refill threshold " + std::to_string(threshold) +
                                                         " is outside 1 to " + std::to_string(kQueueCapacity));
  }
  retire();
  refill_threshold_ = threshold;
  refill_handler_ = std::move(handler);
}

void Sound::musicRefillEvent(bool on) {
  retire();
  refill_on_ = on;
  if (!on) refill_pending_ = false;  // dropped, not remembered
}

int Sound::queueLength() {
  retire();
  return static_cast<int>(queue_ends_ns_.size());
}

bool Sound::refillDeliverable() const {
  return refill_pending_ && refill_on_ && !in_handler_ && request_depth_ == 0 && refill_handler_;
}

void Sound::onPollPoint() {
  retire();
  if (!refillDeliverable()) return;
  refill_pending_ = false;
  in_handler_ = true;
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{in_handler_};
  const std::function<void()> handler = refill_handler_;  // the handler may register another
  handler();
}

int64_t Sound::nextEventNs() {
  retire();
  // An event that could not be delivered before (the handler was running) is due at once.
  if (refillDeliverable()) return now();
  return queue_ends_ns_.empty() ? INT64_MAX : queue_ends_ns_.front();
}

}  // namespace playden
