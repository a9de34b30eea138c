// The processor time one thread has used, for the benchmarks that measure a program waiting.
#pragma once

#include <pthread.h>
#include <time.h>

namespace playden {

// Seconds of processor time `thread` has used so far; 0 where the clock cannot be read.
inline double threadCpuSeconds(pthread_t thread) {
  clockid_t clock;
  timespec ts{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace playden
