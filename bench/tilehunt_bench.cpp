// TILEHUNT's speed and idleness.
//
// BM_TilehuntWholeGame plays one whole game (five sets without a mistake, then the parade) on the
// headless host and reports how many times faster than real time it ran: `x_real_time` is the
// game's virtual seconds over the wall-clock seconds it took.
//
// BM_TilehuntWaitingForAChoice (built when the window host's library is there) runs the game in
// real time on the real-time host, as a child of the launcher runs it, until the first choice is
// awaited, then measures the processor time the program's thread uses while it waits.
// `cpu_percent` is a percentage of one core. Getting to the choice takes about ten seconds.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/tilehunt/tilehunt_player.h"

#if TILEHUNT_BENCH_REAL_TIME
#include "bench/thread_cpu.h"
#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#endif

namespace playden::tilehunt_test {
namespace {

// Plays one game and returns its virtual seconds, stopping as the next game's board appears.
double playOneGame(const WordFolder& folder) {
  HeadlessHost host("1", 2024);
  host.setDirectory(folder.path());
  Player player(host);
  int choices = 0;
  host.keyWhenWaiting(' ');
  host.on_poll = [&](HeadlessHost&) {
    player.watch();
    if (choices == 20 && player.closed(1)) throw ProgramEnd{0};
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    const int digit = player.rightDigit();
    if (digit == 0) return;
    ++choices;
    h.type(static_cast<uint16_t>('0' + digit));
  };
  runTilehunt(host);
  if (choices != 20) return 0;
  return host.seconds();
}

void BM_TilehuntWholeGame(benchmark::State& state) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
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
BENCHMARK(BM_TilehuntWholeGame)->Unit(benchmark::kMillisecond);

#if TILEHUNT_BENCH_REAL_TIME
void BM_TilehuntWaitingForAChoice(benchmark::State& state) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
  // Word files are opened in the current folder.
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path());
  for (auto _ : state) {
    SharedConsole shared = SharedConsole::create();
    RealTimeHost host(shared, {"TILEHUNT", "1"});
    typeKey(shared.console(), ' ');  // the key that starts the game, typed ahead
    std::thread game([&] { runProgram(host, tilehuntData(), [](Services& sv) { Tilehunt(sv).run(); }); });
    // Start-up, the long pause and four previews take about 10.3 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(11500));
    const double cpu_before = threadCpuSeconds(game.native_handle());
    const auto wall_before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double cpu = threadCpuSeconds(game.native_handle()) - cpu_before;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
    requestConsoleQuit(shared.console());
    game.join();
    state.SetIterationTime(wall.count());
    state.counters["cpu_ms"] = 1000.0 * cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
  }
  std::filesystem::current_path(here);
}
BENCHMARK(BM_TilehuntWaitingForAChoice)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::tilehunt_test

BENCHMARK_MAIN();
