// Developer tool: plays tune strings through the sound service, in virtual time, and writes what
// the speaker sounds to a WAV file, for checking a tune by ear or with sox.
// usage: playtune [--rate HZ] OUT.wav TUNE [TUNE ...]
//        playtune --play TUNE [TUNE ...]      (out loud, in real time, through the sound card)
// The tunes are played one after another, as a program would play them, and the file ends when
// the last entry has finished (articulation gap included).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "playden_version.h"
#include "services/host/headless_host.h"
#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#include "services/host/speaker_audio.h"
#include "services/services.h"
#include "services/sound_access.h"

namespace {

// Plays the tunes on any host and waits until they have finished sounding.
int playTunes(playden::HostInterface& host, const std::vector<std::string>& tunes) {
  return playden::runProgram(host, {}, [&](playden::Services& services) {
    for (const std::string& tune : tunes) services.playTune(tune);
    soundOf(services).waitForSilence();
  });
}

constexpr const char* kUsage =
    "usage: playtune [--rate HZ] OUT.wav TUNE [TUNE ...]\n"
    "       playtune --play TUNE [TUNE ...]\n"
    "Plays the tune strings one after another and writes the speaker to OUT.wav\n"
    "(16-bit mono), or with --play sounds them in real time through the sound card.\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

// Out loud: the same sound service on a real-time console, heard through SDL's audio.
int playOutLoud(const std::vector<std::string>& tunes) {
  playden::SharedConsole shared = playden::SharedConsole::create();
  playden::RealTimeHostOptions options;
  options.program_name = "playtune";
  options.report_errors_on_stderr = true;
  playden::RealTimeHost host(shared, options);
  playden::SpeakerAudio audio(
      shared.console(), [&] { return host.nowNs(); }, [] {});
  audio.play();
  if (!audio.isOpen()) {
    std::cerr << "playtune: no sound device could be opened (" << SDL_GetError() << ")\n";
    return 1;
  }
  const int status = playTunes(host, tunes);
  // The speaker plays a block behind the clock: let the last note out before closing.
  const int64_t until = host.nowNs() + 200'000'000;
  while (host.nowNs() < until) host.idleUntil(until, playden::IdleReason::SoundWait);
  return status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "--version")) {
    std::cout << "playtune version " << playden::kVersion << "\n";
    if (args[0] == "--help") std::cout << kUsage;
    return 0;
  }
  int rate = 44100;
  if (args.size() >= 2 && args[0] == "--rate") {
    try {
      rate = std::stoi(args[1]);
    } catch (...) {
      return usage();
    }
    if (rate < 8000 || rate > 192000) return usage();
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() >= 2 && args[0] == "--play") return playOutLoud({args.begin() + 1, args.end()});
  if (args.size() < 2) return usage();
  const std::string out = args[0];
  const std::vector<std::string> tunes(args.begin() + 1, args.end());

  playden::HeadlessHost host;
  if (playTunes(host, tunes) != 0) {
    std::cerr << "playtune: " << host.unhandledError() << '\n';
    return 1;
  }
  const int64_t end_ns = host.nowNs();
  if (!host.writeWav(out, 0, end_ns, rate)) {
    std::cerr << "playtune: cannot write " << out << '\n';
    return 1;
  }
  std::printf("%s: %.3f s, %zu speaker events\n", out.c_str(), static_cast<double>(end_ns) / 1e9,
              host.speakerEvents().size());
  return 0;
}
