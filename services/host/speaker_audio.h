// The speaker through SDL's audio: renders the console's speaker timeline, whichever process of
// the package wrote it. The device is opened when the speaker is first used and closed again
// after a silence, so a package idling at its menu keeps no audio thread awake.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "services/console.h"
#include "services/host/host_layer.h"
#include "services/speaker_synth.h"

namespace playden {

class SpeakerAudio {
 public:
  // How long the speaker stays silent before the device is closed.
  static constexpr int64_t kIdleCloseNs = 3'000'000'000;

  // `now_ns` reads the console clock; `on_idle` is called from the audio thread once the
  // speaker has been silent for kIdleCloseNs (it should ask the window's thread to call
  // closeIfIdle()).
  SpeakerAudio(Console& console, std::function<int64_t()> now_ns, std::function<void()> on_idle);
  ~SpeakerAudio();
  SpeakerAudio(const SpeakerAudio&) = delete;
  SpeakerAudio& operator=(const SpeakerAudio&) = delete;

  // Opens the device unless it is open (or no audio can be had: then the package stays silent).
  void play();
  // Closes the device if the speaker is still silent and nothing new has been written.
  void closeIfIdle();
  bool isOpen() const { return device_ != 0; }

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int len);
  void render(int16_t* out, int samples);

  Console& console_;
  std::function<int64_t()> now_ns_;
  std::function<void()> on_idle_;
  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;
  int64_t block_ns_ = 0;

  // Owned by the audio thread while the device is open.
  std::unique_ptr<SpeakerSynth> synth_;
  SpeakerRingReader reader_;
  std::vector<SpeakerEvent> incoming_;
  int64_t sounding_until_ns_ = 0;
  uint64_t written_seen_ = 0;
  bool idle_reported_ = false;
};

}  // namespace playden
