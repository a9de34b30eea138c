// The console in shared memory, so that the launcher and the child it runs draw on one screen,
// read one type-ahead buffer and hear one speaker. The memory is an anonymous file whose
// descriptor a child inherits; its number travels in kConsoleFdVariable, which is plumbing between
// the package's own programs and no setting of theirs.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "services/console.h"
#include "services/host/host_layer.h"

namespace playden {

constexpr const char* kConsoleFdVariable = "PLAYDEN_CONSOLE_FD";

class SharedConsole {
 public:
  // A new console in its power-on state, its clock starting now. Throws std::runtime_error when
  // the shared memory cannot be had.
  static SharedConsole create();
  // The console of the process that started this one, when `fd_text` names a descriptor holding
  // one; nothing otherwise (no descriptor, or not a console of this layout).
  static std::optional<SharedConsole> attach(const char* fd_text);

  SharedConsole(SharedConsole&& other) noexcept;
  SharedConsole& operator=(SharedConsole&&) = delete;
  SharedConsole(const SharedConsole&) = delete;
  ~SharedConsole();

  Console& console() { return *console_; }
  int fd() const { return fd_; }

 private:
  SharedConsole(int fd, Console* console) : fd_(fd), console_(console) {}
  int fd_;
  Console* console_;
};

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so one epoch serves them all.
int64_t monotonicNs();

// Futex waits and wakes on a word of the shared console. They are not process-private, so a
// waiter in one process is woken by a writer in another.
//
// Sleeps while `word` still holds `expected`, until woken or until the monotonic clock reaches
// `deadline_monotonic_ns` (INT64_MAX: no deadline). Returns at once when the word differs.
void futexWaitUntil(const std::atomic<uint32_t>& word, uint32_t expected, int64_t deadline_monotonic_ns);
void futexWakeAll(const std::atomic<uint32_t>& word);
// The same on any aligned 32-bit word of the console, given by its address.
void futexWaitUntil(const void* word, uint32_t expected, int64_t deadline_monotonic_ns);
void futexWakeAll(const void* word);

// Asks every program on the console to end: sets the quit flag and wakes whoever waits.
void requestConsoleQuit(Console& console);
// Puts a key into the type-ahead buffer and wakes a program waiting for it.
void typeKey(Console& console, uint16_t key);

}  // namespace playden
