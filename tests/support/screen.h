// Running a program on the headless host and reading what it drew, beyond the host's own text
// reading: the graphics pixels as one vector, and which screens are new since the last look.
#pragma once

#include <cstdint>
#include <vector>

#include "services/builtin_data.h"
#include "services/host/headless_host.h"

namespace playden::test_support {

// Runs a program class (made on the services, then run()) on `host` with its built-in data;
// returns the run's exit status (see HeadlessHost::run).
template <class Program>
int runProgram(HeadlessHost& host, BuiltinData data) {
  return host.run(data, [](Services& services) { Program(services).run(); });
}

// The graphics screen's colour numbers (0-3), row by row from the top left.
std::vector<uint8_t> screenPixels(const HeadlessHost& host);
// Rows first_row to first_row + rows - 1 of screenPixels.
std::vector<uint8_t> screenRows(const HeadlessHost& host, int first_row, int rows);

// Tells whether the program has drawn since the last look. The program counts its screen
// updates; a watcher called at every polling point sees each new screen once.
class ScreenUpdates {
 public:
  bool changedSinceLastLook(const HeadlessHost& host) {
    const uint32_t seq = host.console().screen_seq.load();
    if (seq == last_seq_) return false;
    last_seq_ = seq;
    return true;
  }

 private:
  uint32_t last_seq_ = ~0u;
};

}  // namespace playden::test_support
