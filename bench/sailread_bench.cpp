// SAILREAD's speed and idleness.
//
// BM_SailreadWholeWonGame plays one game with "+" to every word, the ending included, on the
// headless host and reports how many times faster than real time it ran: `x_real_time` is the
// game's virtual seconds over the wall-clock seconds it took.
//
// BM_SailreadWaitingForAWord (built when the window host's library is there) runs the drill in
// real time on the real-time host, as a child of the launcher runs it, until the first word waits
// for its key, then measures the processor time the program's thread uses while it waits.
// `cpu_percent` is a percentage of one core.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/program_bench.h"
#include "tests/sailread/sailread_player.h"

namespace playden::sailread_test {
namespace {

// Plays one won game and returns its virtual seconds, stopping at the next game's first word.
double playOneGame(const WordFolder& folder) {
  HeadlessHost host("1", 2024);
  host.setDirectory(folder.path());
  host.on_key_wait = [](HeadlessHost& h) {
    if (h.keyWaits() <= 27) h.type(h.keyWaits() == 1 ? ' ' : '+');
  };
  runSailread(host);
  return host.keyWaits() == 28 ? host.seconds() : 0;
}

void BM_SailreadWholeWonGame(benchmark::State& state) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  bench::playInVirtualTime(state, "game_s", [&] { return playOneGame(folder); });
}
BENCHMARK(BM_SailreadWholeWonGame)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_SailreadWaitingForAWord(benchmark::State& state) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  // Word files are opened in the current folder.
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path());
  // The title is ready at once and drops keys typed before it; its key starts the drill and the
  // first word waits.
  bench::waitInRealTime(state, {{"SAILREAD", "1"},
                                sailreadData(),
                                [](Services& sv) { Sailread(sv).run(); },
                                std::chrono::milliseconds(500),
                                std::chrono::milliseconds(500)});
  std::filesystem::current_path(here);
}
BENCHMARK(BM_SailreadWaitingForAWord)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::sailread_test

BENCHMARK_MAIN();
