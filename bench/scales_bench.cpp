// The balance's speed: BM_ScalesRound plays one round of SCALES (ten questions answered right,
// each with its tip or wobble) on the headless host and reports how many times faster than real
// time it ran (`x_real_time`, the round's virtual seconds over the wall-clock seconds).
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

}  // namespace
}  // namespace playden::scales_test

BENCHMARK_MAIN();
