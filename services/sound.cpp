#include "services/sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "services/clock.h"
#include "services/services.h"
#include "services/speaker_synth.h"

namespace playden {

// --- Tune strings ------------------------------------------------------------------------------

namespace {

constexpr int kMinTempo = 32, kMaxTempo = 255;
constexpr int kMinOctave = 0, kMaxOctave = 6;
constexpr int kMinLength = 1, kMaxLength = 64;
constexpr int kMinToneHz = 37, kMaxToneHz = 32767;
constexpr double kMaxToneTicks = 65535;
constexpr double kNsPerTick = 65536e9 / static_cast<double>(kPitHz);

class TuneReader {
 public:
  TuneReader(std::string_view tune, SoundSettings& settings) : tune_(tune), s_(settings) {}

  std::vector<TuneNote> read() {
    std::vector<TuneNote> notes;
    while (skipBlanks()) {
      const std::size_t at = pos_;
      const char c = upper(tune_[pos_++]);
      switch (c) {
        case 'T': s_.tempo = number(at, "tempo", kMinTempo, kMaxTempo); break;
        case 'O': s_.octave = number(at, "octave", kMinOctave, kMaxOctave); break;
        case 'L': s_.default_length = number(at, "length", kMinLength, kMaxLength); break;
        case '<': shiftOctave(at, -1); break;
        case '>': shiftOctave(at, +1); break;
        case 'M': mode(at); break;
        case 'P': {
          const int length = number(at, "pause length", kMinLength, kMaxLength);
          notes.push_back(entry(length, dotted(), 0.0));
          break;
        }
        default:
          if (c >= 'A' && c <= 'G') {
            notes.push_back(note(at, c));
          } else {
            fail(at, "\"" + std::string(1, tune_[at]) + "\" is not a tune command");
          }
      }
    }
    return notes;
  }

 private:
  static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  [[noreturn]] void fail(std::size_t at, const std::string& what) const {
    throw RunError(error_code::kIllegalFunctionCall,
                   "tune \"" + std::string(tune_) + "\" at position " + std::to_string(at + 1) + ": " + what);
  }

  bool skipBlanks() {
    while (pos_ < tune_.size() && (tune_[pos_] == ' ' || tune_[pos_] == '\t')) ++pos_;
    return pos_ < tune_.size();
  }

  bool digitFollows() const { return pos_ < tune_.size() && isDigit(tune_[pos_]); }

  int number(std::size_t at, const char* what, int low, int high) {
    if (!digitFollows()) fail(at, std::string(what) + " needs a number");
    return value(at, what, low, high);
  }

  int value(std::size_t at, const char* what, int low, int high) {
    long n = 0;
    while (digitFollows()) {
      n = std::min(n * 10 + (tune_[pos_++] - '0'), 1000000L);  // large enough to be out of range
    }
    if (n < low || n > high) {
      fail(at, std::string(what) + " " + std::to_string(n) + " is outside " + std::to_string(low) + " to " +
                   std::to_string(high));
    }
    return static_cast<int>(n);
  }

  bool dotted() {
    if (pos_ < tune_.size() && tune_[pos_] == '.') {
      ++pos_;
      return true;
    }
    return false;
  }

  void shiftOctave(std::size_t at, int by) {
    const int octave = s_.octave + by;
    if (octave < kMinOctave || octave > kMaxOctave) fail(at, "octave " + std::to_string(octave) + " is outside 0 to 6");
    s_.octave = octave;
  }

  void mode(std::size_t at) {
    const char c = pos_ < tune_.size() ? upper(tune_[pos_]) : '\0';
    switch (c) {
      case 'B': s_.background = true; break;
      case 'F': s_.background = false; break;
      case 'N': s_.articulation = Articulation::Normal; break;
      case 'L': s_.articulation = Articulation::Legato; break;
      case 'S': s_.articulation = Articulation::Staccato; break;
      default: fail(at, "M must be followed by B, F, N, L or S");
    }
    ++pos_;
  }

  TuneNote note(std::size_t at, char letter) {
    // Semitones above C of the letters A to G.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};
    int semitone = kSemitone[letter - 'A'];
    if (pos_ < tune_.size() && (tune_[pos_] == '#' || tune_[pos_] == '+')) {
      ++semitone;
      ++pos_;
    } else if (pos_ < tune_.size() && tune_[pos_] == '-') {
      --semitone;
      ++pos_;
    }
    const int length = digitFollows() ? value(at, "note length", kMinLength, kMaxLength) : s_.default_length;
    const bool dot = dotted();
    // Equal temperament; octave 3 begins at middle C and its A is 440 Hz.
    const double freq_hz = 440.0 * std::exp2((12 * s_.octave + semitone - 45) / 12.0);
    return entry(length, dot, freq_hz);
  }

  TuneNote entry(int length, bool dot, double freq_hz) const {
    // A note of length n at tempo t lasts 240 / (n t) seconds, half as long again when dotted.
    const double length_ns = 240e9 / (static_cast<double>(length) * s_.tempo) * (dot ? 1.5 : 1.0);
    double share = 7.0 / 8.0;
    if (s_.articulation == Articulation::Legato) share = 1.0;
    if (s_.articulation == Articulation::Staccato) share = 3.0 / 4.0;
    return {std::llround(length_ns), std::llround(length_ns * share), freq_hz, s_.background};
  }

  std::string_view tune_;
  SoundSettings& s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<TuneNote> parseTune(std::string_view tune, SoundSettings& settings) {
  SoundSettings next = settings;
  std::vector<TuneNote> notes = TuneReader(tune, next).read();
  settings = next;
  return notes;
}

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

Sound::Sound(Services& services) : services_(services) {}

int64_t Sound::now() { return services_.host_.nowNs(); }

void Sound::playTune(std::string_view tune) {
  services_.pollPoint();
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
  services_.pollPoint();
  RequestScope request(*this);
  if (duration_ticks == 0) {
    silence();
    return;
  }
  const int64_t length_ns = std::max<int64_t>(1, std::llround(duration_ticks * kNsPerTick));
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
    writeSpeakerEvent(services_.console_, makeSpeakerEvent(start_ns, start_ns + note.sounding_ns, note.freq_hz));
    speaker_busy_until_ns_ = start_ns + note.sounding_ns;
  }
}

void Sound::silence() {
  retire();
  const int64_t t = now();
  // An empty event supersedes everything written before it from its start on.
  if (speaker_busy_until_ns_ > t) writeSpeakerEvent(services_.console_, makeSpeakerEvent(t, t, 0));
  speaker_busy_until_ns_ = std::min(speaker_busy_until_ns_, t);
  timeline_end_ns_ = std::min(timeline_end_ns_, t);
  queue_ends_ns_.clear();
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
    services_.pollPoint();
    services_.idleUntil(deadline_ns, IdleReason::SoundWait);
    retire();
  }
}

void Sound::waitForSilence() {
  for (;;) {
    services_.pollPoint();
    if (now() >= timeline_end_ns_) return;
    services_.idleUntil(timeline_end_ns_, IdleReason::SoundWait);
  }
}

void Sound::registerMusicRefill(int threshold, std::function<void()> handler) {
  if (threshold < 1 || threshold > kQueueCapacity) {
    throw RunError(error_code::kIllegalFunctionCall,
                   "music-refill threshold " + std::to_string(threshold) + " is outside 1 to " +
                       std::to_string(kQueueCapacity));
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
