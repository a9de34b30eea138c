// The letters activity's speed and idleness.
//
// BM_LettersRound/EDITION plays one round of ten questions of an edition on the headless host,
// each answered right after a miss now and then (every third question: two misses and the hint),
// and reports how many times faster than real time it ran: `x_real_time` is the round's virtual
// seconds over the wall-clock seconds.
//
// BM_LettersWaitingAtAQuestion/EDITION (built when the window host's library is there) runs an
// edition in real time on the real-time host until its first question waits for a key, then
// measures the processor time the program's thread uses while it waits: `Q1` only waits, `Q3`
// blinks the missing letter's box meanwhile. `cpu_percent` is a percentage of one core.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bench/program_bench.h"
#include "tests/letters/letters_player.h"

namespace playden::letters_test {
namespace {

// Plays a round and returns its virtual seconds; 0 when it did not get to the round's end.
double playRound(int edition) {
  HeadlessHost host({}, 2026);
  host.time_limit_seconds = 1e6;
  host.stop_when_waiting_for_key = false;
  bool ended = false;
  int waits = 0, answered = 0;  // misses at this answer, answers typed (a spelt letter is one)
  uint16_t answer = 0;
  host.on_key_wait = [&](HeadlessHost& h) {
    switch (placeOf(h)) {
      case Place::Title: return h.type(' ');
      case Place::RoundEnd: ended = true; return h.type('+');
      case Place::Other: return;
      case Place::Question: break;
    }
    // The answer is read at the first wait for it, before a hint can show it in its place.
    if (answer == 0) {
      answer = answerShown(h, edition);
      waits = 0;
    }
    if (answered % 3 == 0 && waits < 2) {
      ++waits;
      return h.type('#');
    }
    ++answered;
    h.type(std::exchange(answer, 0));
  };
  runLetters(host, edition);
  return ended ? host.seconds() : 0;
}

void BM_LettersRound(benchmark::State& state) {
  const int edition = static_cast<int>(state.range(0));
  bench::playInVirtualTime(state, "round_s", [&] { return playRound(edition); });
}
BENCHMARK(BM_LettersRound)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

#if PLAYDEN_BENCH_REAL_TIME
void BM_LettersWaitingAtAQuestion(benchmark::State& state) {
  const int edition = static_cast<int>(state.range(0));
  // The title drops keys typed before it, so the start key comes once it shows; the first
  // question follows at once.
  bench::waitInRealTime(state, {{"Q" + std::to_string(edition)},
                                lettersData(),
                                [edition](Services& sv) { Letters(sv, kLettersEditions[edition - 1]).run(); },
                                std::chrono::milliseconds(500),
                                std::chrono::milliseconds(500)});
}
BENCHMARK(BM_LettersWaitingAtAQuestion)->Arg(1)->Arg(3)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace playden::letters_test

BENCHMARK_MAIN();
