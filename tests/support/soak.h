// A soak: a program played over and over on the headless host by a monkey at the keyboard, its
// invariants checked as it goes, and the memory of the test process measured across the runs.
// A program's soak supplies how to set up one run, how the monkey plays, and what must hold; the
// loop, the seeds, the random keys and the memory check are here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/host/headless_host.h"
#include "services/random.h"

namespace playden::test_support {

// Resident memory of this process, in KiB.
long residentKb();

// Whether the code runs under the address sanitizer. Resident memory then tells nothing about a
// leak: freed memory is held back in quarantine and resident memory grows regardless, and
// LeakSanitizer watches for leaks instead. And a soak plays a tenth of its runs there: the
// sanitizer makes each ten times slower, the plain and the Release builds play them all, and a
// tenth still takes the monkey down every screen and key of a program.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
inline constexpr bool kResidentMemoryTellsLeaks = !kUnderAddressSanitizer;

// Random choices for a monkey, repeatable from a seed.
class Monkey {
 public:
  explicit Monkey(uint32_t seed) { random_.seed(seed); }
  // True with probability p.
  bool chance(double p) { return random_.next() < p; }
  // 0 to n - 1.
  int below(int n) { return static_cast<int>(random_.next() * static_cast<float>(n)) % n; }
  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }
  // Any key a child might hit: letters, digits, blank, Enter, Backspace, arrows, a function key.
  // The quit keys are left to the caller, who decides how rarely a monkey quits.
  uint16_t anyKey();

 private:
  Random random_;
};

// A word file as users make them: short words, long ones (up to 300 characters), UTF-8 with a
// character the PC lacks, repeats, several items to a line, quoted items with commas, CRLF, a
// byte-order mark; min_items to min_items + 5 items. Returns its bytes.
std::string randomWordFile(Monkey& monkey, int min_items);

struct SoakResult {
  int runs = 0;                      // the runs played
  int runs_asked = 0;                // the runs the soak asked for (more than played under the sanitizer)
  long resident_after_first_kb = 0;  // after the first run, once everything is warmed up
  long resident_after_last_kb = 0;
  double seconds = 0;
};

// What the runs of a soak add up to.
struct SoakTally {
  int games = 0;        // whole games played
  int runs_quit = 0;    // runs the monkey ended with the quit keys before their games were done
  int faulty_runs = 0;  // runs in which an invariant broke

  // Counts a run that ended with `status` after `games_played` of its `games_wanted` games, and
  // reports its first fault. A run ends by the quit keys (0) or where the monkey stops (the
  // headless host's -1); an unhandled error (1) is a failure.
  void addRun(const std::string& run_name, int status, const std::string& unhandled_error, int games_played,
              int games_wanted, const std::vector<std::string>& faults);
};

// Prints a soak's figures and checks what every soak must hold: no run with a fault, at least
// `games_wanted` whole games (under the sanitizer nine tenths of the share of its runs played,
// since one run the monkey quits early weighs more in fewer), and memory flat from the first run
// to the last where resident memory tells leaks.
void expectSoakHeld(const SoakResult& result, const SoakTally& tally, int games_wanted);

// Calls one_run(run, seed) for runs 0 .. runs - 1 (a tenth of them, rounded up, under the
// sanitizer), each with its own seed derived from `seed`, and measures memory after the first and
// the last.
SoakResult soak(int runs, uint32_t seed, const std::function<void(int run, uint32_t seed)>& one_run);

}  // namespace playden::test_support
