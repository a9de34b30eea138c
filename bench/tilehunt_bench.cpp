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

#include <filesystem>

#include "bench/program_bench.h"
#include "tests/tilehunt/tilehunt_player.h"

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
  bench::playInVirtualTime(state, "game_s", [&] { return playOneGame(folder); });
}
BENCHMARK(BM_TilehuntWholeGame)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_TilehuntWaitingForAChoice(benchmark::State& state) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
  // Word files are opened in the current folder.
  const std::string here = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path());
  // The key that starts the game is typed ahead; start-up, the long pause and four previews take
  // about 10.3 seconds.
  bench::waitInRealTime(state, {{"TILEHUNT", "1"},
                                tilehuntData(),
                                [](Services& sv) { Tilehunt(sv).run(); },
                                std::chrono::milliseconds(0),
                                std::chrono::milliseconds(11500)});
  std::filesystem::current_path(here);
}
BENCHMARK(BM_TilehuntWaitingForAChoice)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::tilehunt_test

BENCHMARK_MAIN();
