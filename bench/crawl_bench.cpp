// The alphabet caterpillar's speed and idleness.
//
// BM_CrawlWholeRound plays one whole round (B to Z right, the cocoon, the butterfly's flight and
// the round's end) on the headless host and reports how many times faster than real time it ran:
// `x_real_time` is the round's virtual seconds over the wall-clock seconds it took.
//
// BM_CrawlWaitingForALetter (built when the window host's library is there) runs the program in
// real time on the real-time host, as a child of the launcher runs it, until B is awaited, then
// measures the processor time the program's thread uses while it waits (`cpu_percent` of one
// core), and BM_CrawlBlinkingHint the same while the hint blinks after two misses.
#include <benchmark/benchmark.h>

#include "bench/program_bench.h"
#include "tests/crawl/crawl_player.h"

namespace playden::crawl_test {
namespace {

// Plays one round and returns its virtual seconds, stopping at the round's end.
double playOneRound() {
  HeadlessHost host("", 2024);
  bool ended = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::Question: return h.type(static_cast<uint8_t>(wantedLetter(h)));
      case Screen::RoundEnd: ended = true; return;
      case Screen::Other: return;
    }
  };
  host.run(kCrawlProgram);
  return ended ? host.seconds() : 0;
}

void BM_CrawlWholeRound(benchmark::State& state) { bench::playInVirtualTime(state, "round_s", playOneRound); }
BENCHMARK(BM_CrawlWholeRound)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
// The key that passes the title is typed ahead; the first question comes at once.
void BM_CrawlWaitingForALetter(benchmark::State& state) {
  bench::waitInRealTime(state, {{"CRAWL1", ""},
                                crawlData(),
                                [](Services& sv) { Crawl(sv).run(); },
                                std::chrono::milliseconds(0),
                                std::chrono::milliseconds(1000)});
}
BENCHMARK(BM_CrawlWaitingForALetter)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Two wrong keys at B, a second apart, then five seconds of the hint blinking: the wait wakes once
// a clock tick to turn the blink, and no more.
void BM_CrawlBlinkingHint(benchmark::State& state) {
  for (auto _ : state) {
    SharedConsole shared = SharedConsole::create();
    RealTimeHost host(shared, {"CRAWL1", ""});
    typeKey(shared.console(), ' ');
    std::thread program([&] { runProgram(host, crawlData(), [](Services& sv) { Crawl(sv).run(); }); });
    for (int miss = 0; miss < 2; ++miss) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      typeKey(shared.console(), 'x');
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu_before = bench::threadCpuSeconds(program.native_handle());
    const auto wall_before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double cpu = bench::threadCpuSeconds(program.native_handle()) - cpu_before;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
    requestConsoleQuit(shared.console());
    program.join();
    state.SetIterationTime(wall.count());
    state.counters["cpu_ms"] = 1000.0 * cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
  }
}
BENCHMARK(BM_CrawlBlinkingHint)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::crawl_test

BENCHMARK_MAIN();
