// The parcel game's speed and idleness.
//
// BM_ParcelHundredTurns/EDITION plays 100 turns of one edition on the headless host, sending
// power that is right, too little or too much in turn, and reports how many times faster than
// real time it ran: `x_real_time` is the turns' virtual seconds over the wall-clock seconds.
//
// BM_ParcelWaitingInTheMainLoop (built when the window host's library is there) runs PARCEL1 in
// real time on the real-time host until its first turn waits for a key, then measures the
// processor time the program's thread uses while the main loop polls the keyboard.
// `cpu_percent` is a percentage of one core.
#include <benchmark/benchmark.h>

#include "bench/program_bench.h"
#include "tests/parcel/parcel_player.h"

namespace playden::parcel_test {
namespace {

constexpr int kTurns = 100;

// Plays kTurns turns and returns their virtual seconds; 0 when the game did not get so far.
double playTurns(int edition) {
  HeadlessHost host({}, 2026);
  host.time_limit_seconds = 1e6;
  const ParcelEdition& e = kParcelEditions[edition - 1];
  int turns = 0, presses = 0, moves = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (placeOf(h)) {
      case Place::Title: return h.type(' ');
      case Place::Chooser: return h.type(moves++ % 8 < 7 ? ' ' : 'g');  // seven states on
      case Place::MainLoop: break;
      case Place::Elsewhere: return;
    }
    if (turns == kTurns) return;
    // Right, too little and too much in turn.
    const int needed = infoLines(h).needed;
    const int target = (needed + (turns % 3 == 0 ? 0 : turns % 3 == 1 ? -10 : 12)) / e.count_step;
    if (presses < target) {
      ++presses;
      return h.type(' ');
    }
    ++turns;
    presses = 0;
    h.type('g');
  };
  runParcel(host, edition);
  return turns == kTurns ? host.seconds() : 0;
}

void BM_ParcelHundredTurns(benchmark::State& state) {
  const int edition = static_cast<int>(state.range(0));
  bench::playInVirtualTime(state, "turns_s", [&] { return playTurns(edition); });
}
BENCHMARK(BM_ParcelHundredTurns)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_ParcelWaitingInTheMainLoop(benchmark::State& state) {
  // The start key is typed once the title shows; the first turn blinks the destination for up to
  // six seconds before the main loop waits.
  bench::waitInRealTime(state, {{"PARCEL1"},
                                parcelData(),
                                [](Services& sv) { Parcel(sv, kParcelEditions[0]).run(); },
                                std::chrono::milliseconds(500),
                                std::chrono::seconds(7)});
}
BENCHMARK(BM_ParcelWaitingInTheMainLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::parcel_test

BENCHMARK_MAIN();
