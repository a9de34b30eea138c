#include "services/sound.h"

#include <cstdint>

#include "services/services.h"

namespace playden {

Sound::Sound(Services& services) : services_(services) {}
void Sound::playTune(std::string_view) {}
void Sound::playTone(int, double) {}
void Sound::registerMusicRefill(int, std::function<void()>) {}
void Sound::musicRefillEvent(bool) {}
int Sound::queueLength() { return 0; }
void Sound::onPollPoint() {}
int64_t Sound::nextEventNs() { return INT64_MAX; }

}  // namespace playden
