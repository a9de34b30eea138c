// RACER's speed and idleness.
//
// BM_RacerWholeRace plays one whole race on the headless host: the child answers each sign two
// seconds after it shows, while the blue car goes a step every four seconds, and wins. It reports
// how many times faster than real time the race ran: `x_real_time` is the race's virtual seconds
// over the wall-clock seconds it took.
//
// BM_RacerWaitingInARace (built when the window host's library is there) runs a race in real time
// on the real-time host, as a child of the launcher runs it, and measures the processor time the
// program's thread uses over five seconds in which the child presses nothing and the blue car
// takes a step. `cpu_percent` is a percentage of one core.
#include <benchmark/benchmark.h>

#include "bench/program_bench.h"
#include "tests/racer/racer_player.h"

namespace playden::racer_test {
namespace {

constexpr double kThinkSeconds = 2;

// Plays one race from the title and returns its virtual seconds, 0 unless the child won it.
double playOneRace() {
  HeadlessHost host({}, 2024);
  host.stop_when_waiting_for_key = false;
  double key_due = -1;
  bool won = false;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (placeOf(h)) {
      case Place::Title: return h.type(' ');
      case Place::Race:
        if (h.seconds() < key_due) return;
        key_due = h.seconds() + kThinkSeconds;
        return h.keyAt(key_due, static_cast<uint16_t>(signShown(h)));
      case Place::End: won = endShown(h) == Racer::kChildWins; throw ProgramEnd{0};
      case Place::Elsewhere: return;
    }
  };
  runRacer(host);
  return won ? host.seconds() : 0;
}

void BM_RacerWholeRace(benchmark::State& state) { bench::playInVirtualTime(state, "race_s", playOneRace); }
BENCHMARK(BM_RacerWholeRace)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_RacerWaitingInARace(benchmark::State& state) {
  // The start key is typed once the title waits (a key typed ahead is dropped there); the first
  // sign shows at once, and the blue car's first step comes four seconds later, inside the five
  // seconds measured.
  bench::waitInRealTime(state, {{"RACER"},
                                racerData(),
                                [](Services& sv) { Racer(sv).run(); },
                                std::chrono::milliseconds(500),
                                std::chrono::milliseconds(200)});
}
BENCHMARK(BM_RacerWaitingInARace)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::racer_test

BENCHMARK_MAIN();
