// Program code plays sound through Services (tunes, tones, background music), never through the
// sound service beneath it, whose refill handlers could outlive the program.
#include "services/services.h"

namespace playden {
void reachesSound(Services& sv) { sv.sound().musicRefillEvent(true); }
}  // namespace playden
