// The sound service: one PC-speaker voice for tones, tunes and background music, written as a
// timeline of speaker events on the console clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace playden {

class Services;

class Sound {
 public:
  explicit Sound(Services& services);

  // Plays a tune string in the current mode.
  void playTune(std::string_view tune);
  // Plays a tone in the current mode; duration 0 silences a sounding tone and plays nothing.
  void playTone(int freq_hz, double duration_ticks);

  // The handler is called (at a polling point) when the note queue becomes shorter than
  // `threshold` while the music-refill event is on.
  void registerMusicRefill(int threshold, std::function<void()> handler);
  void musicRefillEvent(bool on);

  // Entries (notes, pauses, tones) queued and not yet finished, the sounding one included.
  int queueLength();
  bool backgroundMode() const { return background_; }

  // Hooks of the services layer: the work of a polling point, and the next time at which the
  // answer of queueLength() changes (INT64_MAX when nothing is queued).
  void onPollPoint();
  int64_t nextEventNs();

 private:
  Services& services_;
  bool background_ = false;
};

}  // namespace playden
