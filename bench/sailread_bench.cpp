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
#include <time.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/sailread/sailread_player.h"

#if SAILREAD_BENCH_REAL_TIME
#include "bench/thread_cpu.h"
#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#endif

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
  double virtual_seconds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const double seconds = playOneGame(folder);
    if (seconds == 0) state.SkipWithError("the game did not finish");
    virtual_seconds += seconds;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  state.counters["game_s"] = virtual_seconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = virtual_seconds / wall.count();
}
BENCHMARK(BM_SailreadWholeWonGame)->Unit(benchmark::kMillisecond);

#if SAILREAD_BENCH_REAL_TIME
void BM_SailreadWaitingForAWord(benchmark::State& state) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", levelWords(1));
  // Word files are opened in the current folder.
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path());
  for (auto _ : state) {
    SharedConsole shared = SharedConsole::create();
    RealTimeHost host(shared, {"SAILREAD", "1"});
    std::thread drill([&] { runProgram(host, sailreadData(), [](Services& sv) { Sailread(sv).run(); }); });
    // The title is ready at once; its key starts the drill and the first word waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    typeKey(shared.console(), ' ');
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpu_before = threadCpuSeconds(drill.native_handle());
    const auto wall_before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double cpu = threadCpuSeconds(drill.native_handle()) - cpu_before;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
    requestConsoleQuit(shared.console());
    drill.join();
    state.SetIterationTime(wall.count());
    state.counters["cpu_ms"] = 1000.0 * cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
  }
  std::filesystem::current_path(here);
}
BENCHMARK(BM_SailreadWaitingForAWord)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::sailread_test

BENCHMARK_MAIN();
