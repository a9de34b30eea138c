// COUNTING's speed and idleness.
//
// BM_CountingRound plays one round of each level (ten questions answered right, counted off the
// screen) on the headless host and reports how many times faster than real time it ran:
// `x_real_time` is the round's virtual seconds over the wall-clock seconds it took.
//
// BM_CountingWaitingForAnAnswer (built when the window host's library is there) runs Y1 in real
// time on the real-time host, as a child of the launcher runs it, until the first question waits
// for its answer, then measures the processor time the program's thread uses while it waits.
// `cpu_percent` is a percentage of one core.
#include <benchmark/benchmark.h>

#include "bench/program_bench.h"
#include "tests/counting/counting_player.h"

namespace playden::counting_test {
namespace {

// Plays one round of the level and returns its virtual seconds, stopping at the round's end.
double playOneRound(const LevelCase& level) {
  HeadlessHost host(level.tail, 2024);
  int answered = 0;
  bool ended = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::Question: ++answered; return h.type(countedDigit(h));
      case Screen::RoundEnd: ended = true; throw ProgramEnd{0};
      case Screen::Other: return;
    }
  };
  host.run(level.program());
  return ended && answered == activity::kQuestionsPerRound ? host.seconds() : 0;
}

void BM_CountingRound(benchmark::State& state) {
  const LevelCase& level = kLevels[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(level.command);
  bench::playInVirtualTime(state, "round_s", [&] { return playOneRound(level); });
}
BENCHMARK(BM_CountingRound)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_CountingWaitingForAnAnswer(benchmark::State& state) {
  // The title drops keys typed before it, so the start key comes once it shows; up to nine things
  // then appear in about four seconds before the question waits.
  bench::waitInRealTime(
      state,
      {{"Y1"}, countingData(), kCountingPrograms[0].run, std::chrono::milliseconds(500), std::chrono::seconds(6)});
}
BENCHMARK(BM_CountingWaitingForAnAnswer)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::counting_test

BENCHMARK_MAIN();
