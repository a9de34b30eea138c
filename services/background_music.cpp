// Background music in parts, on the sound service's music-refill event: the one mechanism behind
// every tune that plays while a program goes on drawing (a parade, the monsters' walk). The
// handler lives in Services, so it can never be called once its program has ended.
#include "services/services.h"

namespace playden {

void Services::startBackgroundMusic(std::span<const std::string_view> parts, int refill_threshold) {
  sound_.musicRefillEvent(false);
  sound_.registerMusicRefill(refill_threshold, [this] { queueNextMusicPart(); });
  music_parts_ = parts;
  music_next_part_ = 1;
  sound_.musicRefillEvent(true);
  if (!parts.empty()) sound_.playTune(parts[0]);
}

void Services::stopBackgroundMusic() { sound_.musicRefillEvent(false); }

void Services::queueNextMusicPart() {
  if (music_next_part_ < music_parts_.size()) {
    sound_.playTune(music_parts_[music_next_part_]);
  } else {
    // The last part is queued: the notes still waiting play out.
    sound_.musicRefillEvent(false);
  }
  ++music_next_part_;
}

}  // namespace playden
