// A small program of the package for the host tests. Run on an inherited console it prints its
// command tail and the tick count, then waits for a key and ends with the key's code as its exit
// status; with the tail "error" it stops on an unhandled error instead. With "tune" it queues
// 3.5 s of music in the background and ends at once; with "tune kill" it is killed instead.
// With "stuck" it shows that word and then hangs without ever reaching a polling point again.
#include <signal.h>
#include <unistd.h>

#include "services/host/program_main.h"

int main(int argc, char** argv) {
  static constexpr playden::ProgramEntry kProbe = {
      "PROBE", "usage: console_probe [text]\n", nullptr, [](playden::Services& sv) {
        const std::string tail = sv.commandTail();
        if (tail == "error") sv.raiseError(playden::error_code::kFileNotFound, "PROBE.WRD");
        if (tail == "stuck") {
          sv.printText("stuck");
          sv.readKey();  // a polling point: the window shows the word
          for (;;) pause();
        }
        if (tail == "tune" || tail == "tune kill") {
          sv.playTune("MB T120 L4 CDEFGAB");
          if (tail == "tune kill") raise(SIGKILL);
          return;
        }
        sv.printText(tail);
        sv.printNumber(sv.tickCount(), true);
        const uint16_t key = sv.waitKey();
        throw playden::ProgramEnd{key & 0xff};  // the character, or the scan code
      }};
  return playden::programMain(argc, argv, kProbe);
}
