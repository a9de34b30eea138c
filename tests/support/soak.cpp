/*
 * Drives a soak: soak() plays the runs with derived seeds, the caller's runs use a Monkey for
 * random keys and word files and report to SoakTally::addRun, and expectSoakHeld then judges the
 * tally and the memory figures read from /proc/self/statm.
 */
#include "tests/support/soak.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "services/keys.h"

namespace playden::test_support {

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0, pages_resident = 0;
  // The first two numbers are total and resident size in pages; a failed read leaves the resident
  // count at 0.
  statm >> pages_total >> pages_resident;
  // The page size is divided first: 4096-byte pages count 4 KiB each.
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

uint16_t Monkey::anyKey() {
  static const std::vector<uint16_t> kKeys = {
      'a',        'k',       'z',         'Q',         '0',          '1',          '2',
      '3',        '4',       '5',         '9',         ' ',          keys::kEnter, keys::kBackspace,
      keys::kTab, keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kF1,    keys::kHome,
      '-',        '.'};
  return pick(kKeys);
}

std::string randomWordFile(Monkey& monkey, int min_items) {
  static const std::vector<std::string> kLetters = {"a", "e", "k", "m", "s", "t", "z", "b", "o"};
  static const std::vector<std::string> kAccented = {"é", "ü", "ñ", "ö", "ä", "ç", "ß", "😀"};
  // Shape 0 gives short plain words, 1 long words of 12 to 301 characters, 2 short words with
  // accented characters, 3 only sun, moon and star, 4 short words with some long ones.
  const int shape = monkey.below(5);
  const std::vector<std::string> repeated = {"sun", "moon", "star"};
  auto word = [&] {
    if (shape == 3) return monkey.pick(repeated);
    int length = 1 + monkey.below(8);
    if (shape == 1 || (shape == 4 && monkey.chance(0.3))) length = 12 + monkey.below(290);
    std::string w;
    for (int i = 0; i < length; ++i) {
      w += (shape == 2 && monkey.chance(0.3)) ? monkey.pick(kAccented) : monkey.pick(kLetters);
    }
    return w;
  };
  std::string bytes = monkey.chance(0.2) ? "\xEF\xBB\xBF" : "";
  const int items = min_items + monkey.below(6);
  for (int i = 0; i < items; ++i) {
    std::string item = word();
    // An item sun becomes "sun, too" in quotes, a comma inside a quoted item.
    if (monkey.chance(0.1)) item = std::string(1, '"').append(item).append(", too\"");
    bytes += item;
    // Every item, the last included, ends with a separator: a comma one time in five, otherwise CR
    // LF or LF equally often.
    bytes += monkey.chance(0.2) ? ", " : monkey.chance(0.5) ? "\r\n" : "\n";
  }
  return bytes;
}

void SoakTally::addRun(const std::string& run_name, int status, const std::string& unhandled_error, int games_played,
                       int games_wanted, const std::vector<std::string>& faults) {
  games += games_played;
  // A run that finished fewer games than wanted counts as quit, whatever its status.
  if (games_played < games_wanted) ++runs_quit;
  EXPECT_NE(status, 1) << run_name << ": " << unhandled_error;
  if (!faults.empty()) {
    ++faulty_runs;
    ADD_FAILURE() << run_name << ": " << faults.front() << (faults.size() > 1 ? " (and more)" : "");
  }
}

void expectSoakHeld(const SoakResult& result, const SoakTally& tally, int games_wanted) {
  std::printf(
      "soak: %d runs of %d asked, %d whole games (%d runs ended by the monkey's quit keys) in %.1f s; resident "
      "memory %ld KiB after the first run, %ld KiB after the last\n",
      result.runs, result.runs_asked, tally.games, tally.runs_quit, result.seconds, result.resident_after_first_kb,
      result.resident_after_last_kb);
  EXPECT_EQ(tally.faulty_runs, 0);
  if (result.runs < result.runs_asked) {
    // The want shrinks to nine tenths of the runs' share, computed in 64 bits: 100 games wanted,
    // 20 of 200 runs played gives 100 * 20 * 9 / 2000 = 9.
    games_wanted = static_cast<int>(int64_t{games_wanted} * result.runs * 9 / (int64_t{result.runs_asked} * 10));
  }
  EXPECT_GE(tally.games, games_wanted) << "the monkey should rarely quit";
  if (kResidentMemoryTellsLeaks) {
    // Growth of 4 MiB or more from the first run to the last fails.
    EXPECT_LT(result.resident_after_last_kb - result.resident_after_first_kb, 4 * 1024)
        << "memory grows from game to game";
  }
}

SoakResult soak(int runs, uint32_t seed, const std::function<void(int run, uint32_t seed)>& one_run) {
  SoakResult result;
  result.runs_asked = runs;
  // Rounds up, so 25 runs asked play 3.
  if (kUnderAddressSanitizer) runs = (runs + 9) / 10;
  const auto start = std::chrono::steady_clock::now();
  Random seeds;
  seeds.seed(seed);
  for (int run = 0; run < runs; ++run) {
    // Each run's seed comes from one generator seeded once, scaled by 2^24 and XORed with the run
    // number, so the same seed repeats the same runs.
    one_run(run, static_cast<uint32_t>(seeds.next() * 16777216.0f) ^ static_cast<uint32_t>(run));
    // Measured after the first run, so memory taken by warming up does not count as growth.
    if (run == 0) result.resident_after_first_kb = residentKb();
    ++result.runs;
  }
  result.resident_after_last_kb = residentKb();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace playden::test_support
