// The host of a program running in real time on a shared console: the monotonic clock from the
// console's epoch, idle waits that sleep on the console's wake counter (so a key typed in the
// window, or a quit, wakes the program at once, in whichever process it runs), and child programs
// run through the command interpreter on the same console. The window host adds the window; a
// child started by the launcher uses this host alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "services/host/child_rules.h"
#include "services/host/host_layer.h"
#include "services/host/shared_console.h"
#include "services/host_interface.h"

namespace playden {

struct RealTimeHostOptions {
  std::string program_name;  // for messages on standard error
  std::string command_tail;  // in the PC character set
  // The program that owns the window puts each child in a process group of its own, so that a
  // child which does not end when asked can be stopped with everything it started.
  bool children_in_own_group = false;
  // A program started from a terminal also reports an unhandled error there. A child's standard
  // error is the launcher's text screen, which already shows the message.
  bool report_errors_on_stderr = false;
  // How long a child that failed keeps its last screen, unless a key is pressed first.
  int64_t failed_child_hold_ns = kFailedChildHoldNs;
};

class RealTimeHost : public HostInterface {
 public:
  // How long a child may take to end after the window closed before it is stopped.
  static constexpr int64_t kChildQuitGraceNs = 1'000'000'000;

  RealTimeHost(SharedConsole& shared, RealTimeHostOptions options);
  ~RealTimeHost() override;
  RealTimeHost(const RealTimeHost&) = delete;
  RealTimeHost& operator=(const RealTimeHost&) = delete;

  Console& console() override { return console_; }
  int64_t nowNs() override;
  void idleUntil(int64_t deadline_ns, IdleReason reason) override;
  void onPollPoint() override { announceChanges(); }
  int runChild(const std::string& command_line) override;
  std::string commandLineTail() override { return options_.command_tail; }
  uint32_t timeOfDaySeed() override;
  // Word files come from the current folder, as a program started there expects.
  std::string readWordFile(std::string_view bare_name) override;
  bool hasWordFile(std::string_view bare_name) override;
  WordFileWritten writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) override;
  std::string wordFileWriteFault(std::string_view bare_name) override;
  void removeWordFileLeftovers() override;
  void reportUnhandledError(const std::string& message) override;

  // Wakes the window's watchers when the screen or the speaker timeline changed since the last
  // call: the window then redraws and the sound starts, whichever process drew or played.
  void announceChanges();

  // Called from the window's thread when the window closes: the running child, if any, gets a
  // short while to end by itself and is then stopped.
  void interruptChild();

 private:
  void cutChildSound(uint64_t speaker_written_before);
  void holdFailedChildScreen();

  SharedConsole& shared_;
  Console& console_;
  RealTimeHostOptions options_;
  int interrupt_fd_ = -1;  // an eventfd the window writes when it closes
  uint32_t announced_screen_ = 0;
  uint32_t announced_speaker_ = 0;
};

// The window's sound watcher sleeps on the low half of the speaker timeline's event counter: a
// futex word is 32 bits, and the low half changes with every event.
const void* speakerWakeWord(const Console& console);
uint32_t speakerWakeValue(const Console& console);

}  // namespace playden
