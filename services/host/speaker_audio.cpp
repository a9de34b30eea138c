#include "services/host/speaker_audio.h"

#include <algorithm>
#include <span>

namespace playden {

namespace {
constexpr int kSampleRate = 44100;
// About 12 ms a block: short enough that a tone starts without a noticeable delay, long enough
// that the audio thread wakes rarely.
constexpr int kBlockSamples = 512;
}  // namespace

SpeakerAudio::SpeakerAudio(Console& console, std::function<int64_t()> now_ns, std::function<void()> on_idle)
    : console_(console), now_ns_(std::move(now_ns)), on_idle_(std::move(on_idle)) {}

SpeakerAudio::~SpeakerAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SpeakerAudio::play() {
  if (device_ != 0 || unavailable_) return;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBlockSamples;
  wanted.callback = &SpeakerAudio::fill;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  device_ =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    unavailable_ = true;
    return;
  }
  // The audio thread is not running yet: its state can be set up from here.
  synth_ = std::make_unique<SpeakerSynth>(got.freq);
  block_ns_ = static_cast<int64_t>(got.samples) * 1000000000 / got.freq;
  sounding_until_ns_ = now_ns_();
  idle_reported_ = false;
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerAudio::closeIfIdle() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  const bool idle = idle_reported_ && console_.speaker_written.load(std::memory_order_acquire) == written_seen_;
  SDL_UnlockAudioDevice(device_);
  if (!idle) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  synth_.reset();
}

void SDLCALL SpeakerAudio::fill(void* self, Uint8* stream, int len) {
  static_cast<SpeakerAudio*>(self)->render(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)));
}

void SpeakerAudio::render(int16_t* out, int samples) {
  written_seen_ = console_.speaker_written.load(std::memory_order_acquire);
  incoming_.clear();
  reader_.read(console_, incoming_);
  for (const SpeakerEvent& event : incoming_) sounding_until_ns_ = std::max(sounding_until_ns_, event.end_ns);
  synth_->take(incoming_);
  // The block just played out stands for the time one block ago, so an event written a moment
  // before this call still sounds from its very start: the speaker lags by a block, evenly.
  synth_->render(now_ns_() - block_ns_, std::span<int16_t>(out, static_cast<std::size_t>(samples)));
  if (!idle_reported_ && synth_->nextSampleNs() > sounding_until_ns_ + kIdleCloseNs) {
    idle_reported_ = true;
    on_idle_();
  }
  if (!incoming_.empty()) idle_reported_ = false;
}

}  // namespace playden
