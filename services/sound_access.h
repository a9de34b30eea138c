// The sound service behind a Services object, for this layer's own tools and tests: queue
// lengths, waiting for silence, the refill protocol itself. Program code plays sound through
// Services alone (playTune, playTone, background music), and cannot include this header.
#pragma once

#include "services/layer_private.h"
#include "services/services.h"
#include "services/sound.h"

namespace playden {

class SoundAccess {
 public:
  static Sound& of(Services& services) { return services.sound_; }
};

inline Sound& soundOf(Services& services) { return SoundAccess::of(services); }

}  // namespace playden
