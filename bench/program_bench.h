// What the programs' benchmarks share: a program played in virtual time and reported as a multiple
// of real time, and a program waiting on the real-time host with the processor time its thread
// uses meanwhile.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "services/services.h"

#if PLAYDEN_BENCH_REAL_TIME
#include <pthread.h>
#include <time.h>

#include <thread>

#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#endif

namespace playden::bench {

// Calls `play` once an iteration; it plays on the headless host and returns the virtual seconds
// played, 0 when the play did not get as far as it should. Reports `<counter>` (virtual seconds
// per play) and `x_real_time` (virtual seconds over wall-clock seconds).
inline void playInVirtualTime(benchmark::State& state, const char* counter, const std::function<double()>& play) {
  double virtual_seconds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const double seconds = play();
    if (seconds == 0) state.SkipWithError("the play did not finish");
    virtual_seconds += seconds;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  state.counters[counter] = virtual_seconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = virtual_seconds / wall.count();
}

#if PLAYDEN_BENCH_REAL_TIME
// Seconds of processor time `thread` has used so far; 0 where the clock cannot be read.
inline double threadCpuSeconds(pthread_t thread) {
  clockid_t clock;
  timespec ts{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct WaitingRun {
  RealTimeHostOptions options;  // the program's name and command tail
  BuiltinData data;
  std::function<void(Services&)> program;
  // The key that starts the program, typed this long after it starts (0: typed ahead), then how
  // long it takes to reach the wait that is measured.
  std::chrono::milliseconds start_key_after{0};
  std::chrono::milliseconds settle{0};
};

// Runs the program in real time on the real-time host, as a child of the launcher runs it, and
// reports the processor time its thread uses over five seconds of waiting: `cpu_ms`, and
// `cpu_percent` of one core.
inline void waitInRealTime(benchmark::State& state, const WaitingRun& run) {
  for (auto _ : state) {
    SharedConsole shared = SharedConsole::create();
    RealTimeHost host(shared, run.options);
    if (run.start_key_after.count() == 0) typeKey(shared.console(), ' ');
    std::thread program([&] { runProgram(host, run.data, run.program); });
    if (run.start_key_after.count() != 0) {
      std::this_thread::sleep_for(run.start_key_after);
      typeKey(shared.console(), ' ');
    }
    std::this_thread::sleep_for(run.settle);
    const double cpu_before = threadCpuSeconds(program.native_handle());
    const auto wall_before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double cpu = threadCpuSeconds(program.native_handle()) - cpu_before;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
    requestConsoleQuit(shared.console());
    program.join();
    state.SetIterationTime(wall.count());
    state.counters["cpu_ms"] = 1000.0 * cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / wall.count();
  }
}
#endif

}  // namespace playden::bench
