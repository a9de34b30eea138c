// Keyboard, clock ticks, waits and polling points.
#include <algorithm>
#include <cstdint>

#include "services/clock.h"
#include "services/console.h"
#include "services/host_interface.h"
#include "services/services.h"
#include "services/speaker_synth.h"

namespace playden {

namespace {
__extension__ using Int128 = __int128;  // ticks x nanoseconds needs more than 64 bits
}  // namespace

int64_t tickCountAt(int64_t ns) {
  if (ns < 0) return 0;
  return static_cast<int64_t>(static_cast<Int128>(ns) * kPitHz / (int64_t{65536} * 1000000000));
}

int64_t tickStartNs(int64_t tick) {
  // The first nanosecond at which the counter reads `tick`.
  const Int128 num = static_cast<Int128>(tick) * int64_t{65536} * 1000000000;
  return static_cast<int64_t>((num + kPitHz - 1) / kPitHz);
}

uint32_t Services::tickCount() {
  clock_read_ = true;
  return static_cast<uint32_t>(tickCountAt(host_.nowNs()));
}
uint8_t Services::tickByte() { return static_cast<uint8_t>(tickCount() & 0xff); }

int64_t Services::nextTickNs() { return tickStartNs(tickCountAt(host_.nowNs()) + 1); }

void Services::pollPoint() {
  if (console_.quit_requested.load(std::memory_order_acquire)) throw ProgramEnd{0};
  sound_.onPollPoint();
  host_.onPollPoint();
}

int64_t Services::SoundLink::nowNs() { return sv_.host_.nowNs(); }
void Services::SoundLink::pollPoint() { sv_.pollPoint(); }
void Services::SoundLink::idleUntil(int64_t deadline_ns) { sv_.idleUntil(deadline_ns, IdleReason::SoundWait); }
void Services::SoundLink::writeSpeaker(const SpeakerEvent& event) { writeSpeakerEvent(sv_.console_, event); }

void Services::idleUntil(int64_t deadline_ns, IdleReason reason) {
  host_.idleUntil(std::min(deadline_ns, sound_.nextEventNs()), reason);
}

void Services::tickCounterWait(int count_limit) {
  uint8_t last = tickByte();
  int changes = 0;
  for (;;) {
    pollPoint();
    const uint8_t now = tickByte();
    if (now != last) {
      ++changes;
      last = now;
    }
    if (changes > count_limit) return;
    idleUntil(nextTickNs(), IdleReason::TickWait);
  }
}

void Services::delay(int delay_ms) {
  const int64_t until = host_.nowNs() + int64_t{std::max(delay_ms, 0)} * 1000000;
  for (;;) {
    pollPoint();
    if (host_.nowNs() >= until) return;
    idleUntil(until, IdleReason::TickWait);
  }
}

uint16_t Services::readKey() {
  pollPoint();
  const uint32_t head = console_.key_head.load(std::memory_order_relaxed);
  if (head == console_.key_tail.load(std::memory_order_acquire)) {
    // Nothing waits: sleep until something could change the answer (a key, a sound event, and
    // the next tick when the program has read the clock since its last poll), so a program
    // polling in a loop does not spin the processor, and one that only waits for a key sleeps
    // until the key comes.
    const int64_t deadline = clock_read_ ? nextTickNs() : INT64_MAX;
    clock_read_ = false;
    idleUntil(deadline, IdleReason::KeyPoll);
    return keys::kNone;
  }
  const uint16_t key = console_.key_ring[head % kKeyRingSize];
  console_.key_head.store(head + 1, std::memory_order_release);
  return key;
}

uint16_t Services::waitKey() {
  for (;;) {
    if (const uint16_t key = readKey(); key != keys::kNone) return key;
  }
}

uint32_t Services::ticksInMs(int64_t ms) {
  // A tick is 65536 beats of the timer's 1193182 Hz.
  return static_cast<uint32_t>((ms * kPitHz + 65536 * 1000 - 1) / (65536 * 1000));
}

int Services::msOfTicks(uint32_t ticks) {
  const int64_t ms = (int64_t{ticks} * 65536 * 1000 + kPitHz - 1) / kPitHz;
  return static_cast<int>(std::min<int64_t>(ms, 1 << 30));
}

uint16_t Services::waitKeyFor(int wait_ms) {
  const int64_t until = host_.nowNs() + int64_t{std::max(wait_ms, 0)} * 1000000;
  for (;;) {
    pollPoint();
    const uint32_t head = console_.key_head.load(std::memory_order_relaxed);
    if (head != console_.key_tail.load(std::memory_order_acquire)) return readKey();
    if (host_.nowNs() >= until) return keys::kNone;
    idleUntil(until, IdleReason::KeyPoll);
  }
}

void Services::flushKeyboard() {
  console_.key_head.store(console_.key_tail.load(std::memory_order_acquire), std::memory_order_release);
}

bool pushKey(Console& console, uint16_t key) {
  const uint32_t tail = console.key_tail.load(std::memory_order_relaxed);
  if (tail - console.key_head.load(std::memory_order_acquire) >= kKeyRingSize - 1) return false;  // full: dropped
  console.key_ring[tail % kKeyRingSize] = key;
  console.key_tail.store(tail + 1, std::memory_order_release);
  console.wake_seq.fetch_add(1, std::memory_order_release);
  return true;
}

}  // namespace playden
