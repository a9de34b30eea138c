// The clock-tick counter of the PC: 1193182 / 65536 = 18.2065 ticks a second, always computed
// from one start point so that it never drifts.
#pragma once

#include <cmath>
#include <cstdint>

#include "services/console.h"
#include "services/layer_private.h"

namespace playden {

constexpr int64_t kPitHz = 1193182;
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr double kNsPerTick = 65536e9 / static_cast<double>(kPitHz);

// A duration in clock ticks as nanoseconds, to the nearest one.
inline int64_t ticksToNs(double ticks) { return std::llround(ticks * kNsPerTick); }

int64_t tickCountAt(int64_t ns);
int64_t tickStartNs(int64_t tick);

// Puts a key (its code, services/keys.h) into the console's type-ahead buffer, as the keyboard
// does: the ring of kKeyRingSize slots in services/console.h, of which one always stays empty, so
// it holds 15 keys; false (and the key dropped) when it is full. Only hosts and tests type keys.
bool pushKey(Console& console, uint16_t key);

}  // namespace playden
