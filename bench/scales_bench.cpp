// The balance's speed and idleness.
//
// BM_ScalesRound plays one round of SCALES (ten questions answered right, each with its tip or
// wobble) on the headless host and reports how many times faster than real time it ran
// (`x_real_time`, the round's virtual seconds over the wall-clock seconds).
//
// BM_ScalesWaitingForAnAnswer (built when the window host's library is there) runs SCALES in real
// time on the real-time host, as a child of the launcher runs it, until its first question waits
// for the Left arrow, the Right arrow or '=', then measures the processor time the program's
// thread uses while it waits. `cpu_percent` is a percentage of one core.
#include <benchmark/benchmark.h>

#include "bench/program_bench.h"
#include "tests/scales/scales_player.h"

namespace playden::scales_test {
namespace {

// One round, answered right; its virtual seconds, 0 when it did not reach the round's end.
double playRound() {
  HeadlessHost host({}, 2026);
  bool ended = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::RoundEnd: ended = true; return;
      case Screen::Question:
        if (const auto question = questionShown(h)) h.type(keyFor(question->heavier()));
        return;
      case Screen::Other: return;
    }
  };
  host.run(kScalesProgram);
  return ended ? host.seconds() : 0;
}

void BM_ScalesRound(benchmark::State& state) { bench::playInVirtualTime(state, "round_s", playRound); }
BENCHMARK(BM_ScalesRound)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_ScalesWaitingForAnAnswer(benchmark::State& state) {
  // The title drops keys typed before it, so the start key comes once it shows; the balance is
  // drawn at once and the question waits.
  bench::waitInRealTime(state, {{"SCALES"},
                                scalesData(),
                                [](Services& sv) { Scales(sv).run(); },
                                std::chrono::milliseconds(500),
                                std::chrono::milliseconds(500)});
}
BENCHMARK(BM_ScalesWaitingForAnAnswer)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::scales_test

BENCHMARK_MAIN();
