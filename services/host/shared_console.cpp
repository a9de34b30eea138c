#include "services/host/shared_console.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <stdexcept>
#include <string>

#include "services/clock.h"

namespace playden {

namespace {
constexpr std::size_t kMappedSize = sizeof(Console);

Console* mapConsole(int fd) {
  void* memory = mmap(nullptr, kMappedSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<Console*>(memory);
}

// The atomic is a plain 32-bit word (checked next to the console's layout).
const void* futexWord(const std::atomic<uint32_t>& word) { return &word; }
}  // namespace

int64_t monotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

SharedConsole SharedConsole::create() {
  const int fd = memfd_create("playden-console", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot create the shared console: ") + std::strerror(errno));
  if (ftruncate(fd, static_cast<off_t>(kMappedSize)) != 0) {
    const int err = errno;
    close(fd);
    throw std::runtime_error(std::string("cannot size the shared console: ") + std::strerror(err));
  }
  Console* console = mapConsole(fd);
  if (console == nullptr) {
    const int err = errno;
    close(fd);
    throw std::runtime_error(std::string("cannot map the shared console: ") + std::strerror(err));
  }
  // The fresh mapping is zero-filled; the console's atomics are plain words, so constructing it
  // in place is all it needs before it is put into its power-on state.
  new (console) Console;
  resetConsole(*console);
  console->epoch_ns = monotonicNs();
  return SharedConsole(fd, console);
}

std::optional<SharedConsole> SharedConsole::attach(const char* fd_text) {
  if (fd_text == nullptr || *fd_text == '\0') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long fd = std::strtol(fd_text, &end, 10);
  if (errno != 0 || *end != '\0' || fd < 0 || fd > INT_MAX) return std::nullopt;
  struct stat st {};
  if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) < kMappedSize) {
    return std::nullopt;
  }
  Console* console = mapConsole(static_cast<int>(fd));
  if (console == nullptr) return std::nullopt;
  if (console->magic != Console::kMagic || console->layout_version != Console::kLayoutVersion) {
    munmap(console, kMappedSize);
    return std::nullopt;
  }
  // Children of this program get the console afresh; no other program should.
  fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  return SharedConsole(static_cast<int>(fd), console);
}

SharedConsole::SharedConsole(SharedConsole&& other) noexcept : fd_(other.fd_), console_(other.console_) {
  other.fd_ = -1;
  other.console_ = nullptr;
}

SharedConsole::~SharedConsole() {
  if (console_ != nullptr) munmap(console_, kMappedSize);
  if (fd_ >= 0) close(fd_);
}

void futexWaitUntil(const void* word, uint32_t expected, int64_t deadline_monotonic_ns) {
  timespec deadline{};
  timespec* timeout = nullptr;
  if (deadline_monotonic_ns != INT64_MAX) {
    deadline.tv_sec = static_cast<time_t>(deadline_monotonic_ns / 1000000000);
    deadline.tv_nsec = static_cast<long>(deadline_monotonic_ns % 1000000000);
    timeout = &deadline;
  }
  for (;;) {
    // The kernel compares the word with `expected` and sleeps only while they match.
    // FUTEX_WAIT_BITSET takes an absolute CLOCK_MONOTONIC deadline, so a wait interrupted by a
    // signal resumes towards the same point in time.
    const long r = syscall(SYS_futex, word, FUTEX_WAIT_BITSET, expected, timeout, nullptr, FUTEX_BITSET_MATCH_ANY);
    if (r == 0 || errno != EINTR) return;
  }
}

void futexWakeAll(const void* word) { syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

void futexWaitUntil(const std::atomic<uint32_t>& word, uint32_t expected, int64_t deadline_monotonic_ns) {
  futexWaitUntil(futexWord(word), expected, deadline_monotonic_ns);
}

void futexWakeAll(const std::atomic<uint32_t>& word) { futexWakeAll(futexWord(word)); }

void requestConsoleQuit(Console& console) {
  console.quit_requested.store(1, std::memory_order_release);
  console.wake_seq.fetch_add(1, std::memory_order_release);
  futexWakeAll(console.wake_seq);
}

void typeKey(Console& console, uint16_t key) {
  if (pushKey(console, key)) futexWakeAll(console.wake_seq);
}

}  // namespace playden
