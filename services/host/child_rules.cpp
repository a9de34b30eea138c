/*
 * Reads what the running program published on the shared console, so a host can act on taps, key
 * rows, text fields and the close button. It also runs child command lines inside the host's
 * process. The readers load a count or packed word with acquire and the entries after it relaxed,
 * clamping counts to the arrays' sizes. runChildInProcess swaps the child's tail into the host's
 * tail for the run. After a failed child, the caller holds its screen with holdFailedChildScreen,
 * which also empties the key buffer.
 */
#include "services/host/child_rules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "services/clock.h"
#include "services/host/console_teletype.h"

namespace playden {

bool closeAsksProgram(const Console& console) { return console.unsaved_work.load(std::memory_order_acquire) != 0; }

uint16_t touchedKey(const Console& console, int x, int y) {
  // The smallest place that holds the point: a place named inside another (a box on a screen
  // that any tap starts) is the one meant.
  const uint32_t count = std::min<uint32_t>(console.touch_area_count.load(std::memory_order_acquire), kMaxTouchAreas);
  uint16_t key = keys::kNone;
  int64_t smallest = INT64_MAX;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = console.touch_areas[i][0].load(std::memory_order_relaxed);
    const uint32_t size = console.touch_areas[i][1].load(std::memory_order_relaxed);
    const int left = static_cast<int>(at & 0xFFFF), top = static_cast<int>(at >> 16);
    const int width = static_cast<int>(size & 0xFFFF), height = static_cast<int>(size >> 16);
    const int64_t area = int64_t{width} * height;
    // Strict < keeps the first of equally small places, and a place of width or height 0 holds no
    // point. A point inside a 100x100 place and inside a 20x20 place within it gets the 20x20
    // one's key, since 400 < 10000.
    if (x >= left && x < left + width && y >= top && y < top + height && area < smallest) {
      smallest = area;
      key = static_cast<uint16_t>(console.touch_areas[i][2].load(std::memory_order_relaxed));
    }
  }
  return key;
}

std::vector<uint16_t> offeredKeys(const Console& console) {
  const uint32_t count = std::min<uint32_t>(console.offered_key_count.load(std::memory_order_acquire), kMaxOfferedKeys);
  std::vector<uint16_t> keys;
  for (uint32_t i = 0; i < count; ++i) {
    keys.push_back(static_cast<uint16_t>(console.offered_keys[i].load(std::memory_order_relaxed)));
  }
  return keys;
}

TextEntry textEntry(const Console& console) {
  const uint32_t entry = console.text_entry.load(std::memory_order_acquire);
  // For example, 0x00050A03 gives row 3, column 10, cells 5.
  return {static_cast<int>(entry & 0xFF), static_cast<int>((entry >> 8) & 0xFF), static_cast<int>(entry >> 16)};
}

std::string commandNotFound(std::string_view name) {
  std::string text = "sh: 1: ";
  text += name;
  text += ": not found\n";
  return text;
}

int runChildInProcess(HostInterface& host, std::span<const ProgramEntry* const> programs, std::string_view command_line,
                      std::string& tail) {
  std::vector<std::string_view> words;
  // Runs of blanks and tabs separate words: "  run   a b " gives run, a, b. After the last word,
  // end is npos, and so is the next start, which ends the loop.
  for (std::size_t at = command_line.find_first_not_of(" \t"); at != std::string_view::npos;) {
    const std::size_t end = command_line.find_first_of(" \t", at);
    words.push_back(command_line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = command_line.find_first_not_of(" \t", end);
  }
  if (words.empty()) return 0;
  const auto found = std::find_if(programs.begin(), programs.end(),
                                  [&](const ProgramEntry* program) { return words[0] == program->name; });
  if (found == programs.end()) {
    ConsoleTeletype(host.console()).write(commandNotFound(words[0]));
    return kCommandNotFound;
  }
  std::string child_tail;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (i > 1) child_tail += ' ';
    child_tail += words[i];
  }
  // The guard swaps the host's tail back when runProgram returns or throws.
  std::swap(tail, child_tail);
  struct GiveBack {
    std::string& tail;
    std::string& saved;
    ~GiveBack() { std::swap(tail, saved); }
  } give_back{tail, child_tail};
  return runProgram(host, **found);
}

void holdFailedChildScreen(HostInterface& host) {
  Console& console = host.console();
  const uint32_t tail_at_end = console.key_tail.load(std::memory_order_acquire);
  const int64_t until = host.nowNs() + kFailedChildHoldNs;
  while (host.nowNs() < until && console.key_tail.load(std::memory_order_acquire) == tail_at_end &&
         console.quit_requested.load(std::memory_order_acquire) == 0) {
    // Sleeps at most a tick at a time, so a key or a quit ends the hold within a tick.
    host.idleUntil(std::min(until, host.nowNs() + ticksToNs(1)), IdleReason::TickWait);
  }
  // Head meets tail: every buffered key is dropped, including the one that cut the hold short.
  console.key_head.store(console.key_tail.load(std::memory_order_acquire), std::memory_order_release);
}

uint32_t seedFromTimeOfDay() {
  // The seconds are multiplied by 2654435761, the prime nearest 2^32 divided by the golden ratio
  // (Knuth's multiplicative hash), which spreads consecutive seconds over all 32 bits; the
  // nanoseconds are mixed into the low bits. Two starts a second apart, or a moment apart, then
  // deal differently.
  constexpr uint32_t kSpreadSeconds = 2654435761u;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The * binds before the ^, and the product wraps modulo 2^32.
  return static_cast<uint32_t>(now.tv_sec) * kSpreadSeconds ^ static_cast<uint32_t>(now.tv_nsec);
}

}  // namespace playden
