// Tunes played through the real sound service on the headless host, background music and the
// music-refill event included: a program plays the input's lines (a few tunes) one after the
// other, its refill handler plays them again, and it waits until all has sounded. Whatever the
// tunes say, only a bad tune may fail (error 5), the speaker gets only well-formed events, and the
// note queue stays within its capacity.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/invariant.h"
#include "services/console.h"
#include "services/errors.h"
#include "services/host/headless_host.h"
#include "services/services.h"
#include "services/sound_access.h"
#include "services/speaker_synth.h"

using playden::HeadlessHost;
using playden::RunError;
using playden::Services;
using playden::Sound;
using playden::SpeakerEvent;
using playden::fuzz::broken;
using playden::fuzz::check;
using playden::fuzz::quoted;

namespace {

constexpr std::size_t kMaxTunes = 4;
constexpr int kRefillThreshold = 2;
constexpr int kMaxRefills = 3;
// Virtual time allowed for one input: enough for a few tunes at any tempo, little enough that a
// thousand slow notes cannot make one run take long.
constexpr double kTimeLimitSeconds = 60;
constexpr double kPitHz = 1193182.0;

std::vector<std::string_view> tunesOf(std::string_view input) {
  std::vector<std::string_view> tunes;
  for (std::size_t start = 0; start <= input.size() && tunes.size() < kMaxTunes;) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    tunes.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return tunes;
}

void checkQueue(Services& sv, const char* when) {
  const int length = soundOf(sv).queueLength();
  check(length >= 0 && length <= Sound::kQueueCapacity, "the note queue stays within its capacity",
        [&] { return std::to_string(length) + " entries " + when; });
}

// Plays one tune the way a program with an error handler does: a bad tune is reported and the
// program goes on.
void play(Services& sv, std::string_view tune) {
  try {
    sv.playTune(tune);
  } catch (const RunError& e) {
    check(e.code() == playden::error_code::kIllegalFunctionCall, "playing a tune fails only as a bad tune, error 5",
          [&] { return quoted(tune) + " raised " + std::to_string(e.code()); });
  }
  checkQueue(sv, "after a tune");
}

void checkSpeakerEvent(const SpeakerEvent& ev, std::size_t index) {
  auto which = [&] {
    return "event " + std::to_string(index + 1) + " {" + std::to_string(ev.start_ns) + ", " +
           std::to_string(ev.end_ns) + ", " + std::to_string(ev.freq_hz) + " Hz, divisor " +
           std::to_string(ev.pit_divisor) + "}";
  };
  check(ev.start_ns >= 0 && ev.start_ns <= ev.end_ns, "a speaker event starts before it ends", which);
  if (ev.freq_hz == 0) {
    // A cut: an empty event that silences the speaker from its start on.
    check(ev.pit_divisor == 0 && ev.start_ns == ev.end_ns, "a silent speaker event is an empty cut", which);
    return;
  }
  check(ev.pit_divisor >= 1 && ev.pit_divisor <= 65536, "a sounding event has a timer divisor of 1 to 65536", which);
  // The event keeps the pitch rounded to whole hertz (half a hertz off, a lot at 31 Hz), and the
  // divisor is a whole number too (well under a hundredth off for any note of the notation).
  const double sounding_hz = kPitHz / ev.pit_divisor;
  check(std::fabs(sounding_hz - ev.freq_hz) <= 0.5 + 0.01 * ev.freq_hz, "the divisor sounds the event's pitch", which);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> tunes = tunesOf({reinterpret_cast<const char*>(data), size});
  HeadlessHost host;
  host.time_limit_seconds = kTimeLimitSeconds;
  Services* running = nullptr;
  int refills = 0;
  host.on_poll = [&](HeadlessHost&) {
    if (running != nullptr) checkQueue(*running, "at a polling point");
  };
  int status = 0;
  try {
    status = host.run({}, [&](Services& sv) {
      running = &sv;
      soundOf(sv).registerMusicRefill(kRefillThreshold, [&] {
        if (refills < kMaxRefills) play(sv, tunes[refills++ % tunes.size()]);
      });
      soundOf(sv).musicRefillEvent(true);
      for (const std::string_view tune : tunes) play(sv, tune);
      soundOf(sv).waitForSilence();
      soundOf(sv).musicRefillEvent(false);
    });
  } catch (const std::exception& e) {
    broken("a program playing tunes sees run-time errors only", e.what());
  }
  running = nullptr;
  // 0: the program ended; -1: the host stopped it at the time limit. 1 would be an error that
  // escaped the program's handlers.
  check(status == 0 || status == -1, "no error but a bad tune reaches the program",
        [&] { return "exit status " + std::to_string(status) + ": " + host.unhandledError(); });
  const std::vector<SpeakerEvent>& events = host.speakerEvents();
  for (std::size_t i = 0; i < events.size(); ++i) checkSpeakerEvent(events[i], i);
  return 0;
}
