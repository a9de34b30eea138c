// POND's speed and idleness.
//
// BM_PondRound plays whole rounds on the headless host, every question answered right, and
// reports how many times faster than real time it ran: `x_real_time` is the rounds' virtual
// seconds over the wall-clock seconds.
//
// BM_PondWaitingForAnAnswer (built when the window host's library is there) runs POND in real
// time on the real-time host until its first question waits for the digit, then measures the
// processor time the program's thread uses while it waits. `cpu_percent` is a percentage of one
// core.
#include <benchmark/benchmark.h>

#include "bench/program_bench.h"
#include "pond/pond.h"
#include "tests/pond/pond_player.h"

namespace playden::pond_test {
namespace {

constexpr int kRounds = 5;

// Plays kRounds rounds and returns their virtual seconds; 0 when it did not get so far.
double playRounds() {
  HeadlessHost host({}, 2026);
  host.time_limit_seconds = 1e6;
  int rounds = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (screenOf(h)) {
      case Screen::Title: return h.type(' ');
      case Screen::Question: return h.type(static_cast<uint16_t>('0' + frogsSitting(h)));
      case Screen::RoundEnd: return h.type(++rounds == kRounds ? '+' : ' ');
      case Screen::Other: return;
    }
  };
  host.run(kPondProgram);
  return rounds == kRounds ? host.seconds() : 0;
}

void BM_PondRound(benchmark::State& state) { bench::playInVirtualTime(state, "rounds_s", playRounds); }
BENCHMARK(BM_PondRound)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_PondWaitingForAnAnswer(benchmark::State& state) {
  // The start key is typed once the title shows; the first question's frogs sit a second and
  // leap for at most twelve more before the question waits.
  bench::waitInRealTime(state, {{"POND"},
                                pondData(),
                                [](Services& sv) { Pond(sv).run(); },
                                std::chrono::milliseconds(500),
                                std::chrono::seconds(14)});
}
BENCHMARK(BM_PondWaitingForAnAnswer)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::pond_test

BENCHMARK_MAIN();
