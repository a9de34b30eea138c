#include "services/host/realtime_host.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>

#include "services/host/child_process.h"
#include "services/host/child_rules.h"
#include "services/host/console_teletype.h"
#include "services/host/folder_files.h"
#include "services/speaker_synth.h"

namespace playden {

static_assert(std::endian::native == std::endian::little, "the speaker wake word is the counter's low half");

const void* speakerWakeWord(const Console& console) { return &console.speaker_written; }

uint32_t speakerWakeValue(const Console& console) {
  return static_cast<uint32_t>(console.speaker_written.load(std::memory_order_acquire));
}

RealTimeHost::RealTimeHost(SharedConsole& shared, RealTimeHostOptions options)
    : shared_(shared), console_(shared.console()), options_(std::move(options)) {
  interrupt_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  announced_screen_ = console_.screen_seq.load();
  announced_speaker_ = speakerWakeValue(console_);
}

RealTimeHost::~RealTimeHost() {
  if (interrupt_fd_ >= 0) close(interrupt_fd_);
}

int64_t RealTimeHost::nowNs() { return monotonicNs() - console_.epoch_ns; }

std::string RealTimeHost::readWordFile(std::string_view bare_name) { return readFolderFile(".", bare_name); }

bool RealTimeHost::hasWordFile(std::string_view bare_name) { return !findFileIgnoringCase(".", bare_name).empty(); }

WordFileWritten RealTimeHost::writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) {
  return writeFolderFile(".", bare_name, bytes, how);
}

std::string RealTimeHost::wordFileWriteFault(std::string_view bare_name) {
  return folderFileWriteFault(".", bare_name);
}

void RealTimeHost::removeWordFileLeftovers() { removeNewFileLeftovers("."); }

uint32_t RealTimeHost::timeOfDaySeed() { return seedFromTimeOfDay(); }

void RealTimeHost::reportUnhandledError(const std::string& message) {
  if (options_.report_errors_on_stderr) {
    std::fprintf(stderr, "%s: %s\n", options_.program_name.c_str(), message.c_str());
    std::fflush(stderr);
  }
}

void RealTimeHost::announceChanges() {
  const uint32_t screen = console_.screen_seq.load(std::memory_order_acquire);
  if (screen != announced_screen_) {
    announced_screen_ = screen;
    futexWakeAll(console_.screen_seq);
  }
  const uint32_t speaker = speakerWakeValue(console_);
  if (speaker != announced_speaker_) {
    announced_speaker_ = speaker;
    futexWakeAll(speakerWakeWord(console_));
  }
}

void RealTimeHost::idleUntil(int64_t deadline_ns, IdleReason reason) {
  announceChanges();
  // Read the wake counter before the last look at the buffer: a key that arrives after this
  // changes the counter, and the wait below then returns at once.
  const uint32_t seen = console_.wake_seq.load(std::memory_order_acquire);
  if (console_.quit_requested.load(std::memory_order_acquire)) return;
  if (reason == IdleReason::KeyPoll &&
      console_.key_head.load(std::memory_order_acquire) != console_.key_tail.load(std::memory_order_acquire)) {
    return;
  }
  const int64_t deadline = deadline_ns >= INT64_MAX - console_.epoch_ns ? INT64_MAX : console_.epoch_ns + deadline_ns;
  if (deadline <= monotonicNs()) return;
  futexWaitUntil(console_.wake_seq, seen, deadline);
}

void RealTimeHost::interruptChild() {
  const uint64_t one = 1;
  if (interrupt_fd_ >= 0) (void)!::write(interrupt_fd_, &one, sizeof one);
}

int RealTimeHost::runChild(const std::string& command_line) {
  announceChanges();
  ConsoleTeletype teletype(console_);
  ChildRun run;
  run.console_fd = shared_.fd();
  run.own_group = options_.children_in_own_group;
  run.interrupt_fd = interrupt_fd_;
  run.quit_grace_ns = kChildQuitGraceNs;
  run.on_output = [&](std::string_view bytes) {
    teletype.write(bytes);
    announceChanges();
  };
  const uint64_t speaker_before = console_.speaker_written.load(std::memory_order_acquire);
  std::string error;
  const int code = runCommandLine(command_line, run, error);
  if (code < 0) {
    teletype.write("Cannot run a program: " + error + "\n");
    announceChanges();
    return 1;
  }
  cutChildSound(speaker_before);
  announceChanges();
  if (code != 0 && !console_.quit_requested.load(std::memory_order_acquire)) holdFailedChildScreen();
  return code;
}

void RealTimeHost::cutChildSound(uint64_t speaker_written_before) {
  // A child that quit, failed or was killed may have left a tune queued; it must not play on over
  // what comes next. Only a child that wrote to the speaker can have left anything sounding.
  const uint64_t written = console_.speaker_written.load(std::memory_order_acquire);
  if (written == speaker_written_before) return;
  const int64_t now = nowNs();
  const uint64_t first = std::max(speaker_written_before, written > kSpeakerRingSize ? written - kSpeakerRingSize : 0);
  bool sounding = written - speaker_written_before > kSpeakerRingSize;  // some were never seen
  for (uint64_t i = first; i < written && !sounding; ++i) sounding = readSpeakerSlot(console_, i).end_ns > now;
  if (sounding) writeSpeakerEvent(console_, makeSpeakerEvent(now, now, 0));
}

void RealTimeHost::holdFailedChildScreen() {
  // The child's last screen (an error message, the command interpreter's complaint) stays up
  // for a while; a key typed now cuts it short and is used up. Keys typed to the child before it
  // ended are dropped with it, so they cannot start something from the menu unseen.
  const uint32_t tail_at_end = console_.key_tail.load(std::memory_order_acquire);
  const int64_t until = monotonicNs() + options_.failed_child_hold_ns;
  for (;;) {
    const uint32_t seen = console_.wake_seq.load(std::memory_order_acquire);
    if (console_.quit_requested.load(std::memory_order_acquire)) return;
    if (console_.key_tail.load(std::memory_order_acquire) != tail_at_end) break;
    if (monotonicNs() >= until) break;
    futexWaitUntil(console_.wake_seq, seen, until);
  }
  console_.key_head.store(console_.key_tail.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace playden
