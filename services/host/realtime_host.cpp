#include "services/host/realtime_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "services/host/console_teletype.h"

extern char** environ;

namespace playden {

static_assert(std::endian::native == std::endian::little, "the speaker wake word is the counter's low half");

const void* speakerWakeWord(const Console& console) { return &console.speaker_written; }

uint32_t speakerWakeValue(const Console& console) {
  return static_cast<uint32_t>(console.speaker_written.load(std::memory_order_acquire));
}

namespace {
// The folder of the running program, so that its siblings in bin/ are found first.
std::string executableDirectory() {
  std::vector<char> path(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", path.data(), PATH_MAX);
  if (n <= 0) return {};
  std::string exe(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string{} : exe.substr(0, slash == 0 ? 1 : slash);
}

// The environment of a child: ours, with the program folder first on PATH and the console's
// descriptor named.
std::vector<std::string> childEnvironment(int console_fd) {
  std::vector<std::string> env;
  const char* path = std::getenv("PATH");
  std::string search = executableDirectory();
  const std::string rest = (path != nullptr && *path != '\0') ? path : "/usr/local/bin:/usr/bin:/bin";
  search = search.empty() ? rest : search + ":" + rest;
  const std::string fd_prefix = std::string(kConsoleFdVariable) + "=";
  for (char** var = environ; *var != nullptr; ++var) {
    if (std::strncmp(*var, "PATH=", 5) == 0 || std::strncmp(*var, fd_prefix.c_str(), fd_prefix.size()) == 0) {
      continue;
    }
    env.emplace_back(*var);
  }
  env.push_back("PATH=" + search);
  env.push_back(fd_prefix + std::to_string(console_fd));
  return env;
}

int exitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

int pidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
}  // namespace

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

uint32_t RealTimeHost::timeOfDaySeed() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint32_t>(ts.tv_sec) * 2654435761u ^ static_cast<uint32_t>(ts.tv_nsec);
}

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
  // Everything the child needs is prepared before the fork: between fork and exec a program
  // with several threads may only make plain system calls.
  const std::vector<std::string> env_strings = childEnvironment(shared_.fd());
  std::vector<char*> envp;
  for (const std::string& var : env_strings) envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);
  const char* argv[] = {"sh", "-c", command_line.c_str(), nullptr};
  const int console_fd = shared_.fd();
  const bool own_group = options_.children_in_own_group;
  const pid_t parent = getpid();

  ConsoleTeletype teletype(console_);
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    teletype.write(std::string("Cannot run a program: ") + std::strerror(errno) + "\n");
    return 1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (own_group) setpgid(0, 0);
    // A child never outlives the program that waits for it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, 0);
    dup2(output[1], 1);
    dup2(output[1], 2);
    fcntl(console_fd, F_SETFD, 0);  // the one descriptor the child inherits on purpose
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
    _exit(127);
  }
  close(output[1]);
  if (pid < 0) {
    close(output[0]);
    teletype.write(std::string("Cannot run a program: ") + std::strerror(errno) + "\n");
    announceChanges();
    return 1;
  }
  if (own_group) setpgid(pid, pid);  // either side may win the race; both ask for the same
  const int code = waitForChild(pid, output[0]);
  close(output[0]);
  announceChanges();
  if (code != 0 && !console_.quit_requested.load(std::memory_order_acquire)) holdFailedChildScreen();
  return code;
}

int RealTimeHost::waitForChild(pid_t pid, int output_fd) {
  ConsoleTeletype teletype(console_);
  fcntl(output_fd, F_SETFL, O_NONBLOCK);
  const int pid_fd = pidfdOpen(pid);
  const bool own_group = options_.children_in_own_group;
  int64_t stop_at = INT64_MAX;  // when a child asked to end is stopped
  bool stopped = false;
  bool output_open = true;
  char buffer[4096];

  // Shows what the pipe holds now, at most `budget` bytes.
  auto readOutput = [&](std::size_t budget) {
    while (output_open && budget > 0) {
      const ssize_t n = read(output_fd, buffer, std::min(sizeof buffer, budget));
      if (n > 0) {
        teletype.write(std::string_view(buffer, static_cast<std::size_t>(n)));
        announceChanges();
        budget -= static_cast<std::size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        if (n == 0 || errno != EAGAIN) output_open = false;  // closed, or broken
        return;
      }
    }
  };

  for (;;) {
    pollfd fds[3] = {{output_open ? output_fd : -1, POLLIN, 0}, {pid_fd, POLLIN, 0}, {interrupt_fd_, POLLIN, 0}};
    int timeout_ms = -1;
    if (stop_at != INT64_MAX && !stopped) {
      timeout_ms = static_cast<int>(std::max<int64_t>(0, (stop_at - monotonicNs()) / 1000000) + 1);
    }
    // Without a process descriptor the child's end is noticed by looking now and then.
    if (pid_fd < 0 && (timeout_ms < 0 || timeout_ms > 50)) timeout_ms = 50;
    if (poll(fds, 3, timeout_ms) < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readOutput(sizeof buffer * 16);
    if (fds[2].revents & POLLIN) {
      uint64_t count;
      (void)!::read(interrupt_fd_, &count, sizeof count);
      if (stop_at == INT64_MAX) stop_at = monotonicNs() + kChildQuitGraceNs;
    }
    if (!stopped && monotonicNs() >= stop_at) {
      kill(own_group ? -pid : pid, SIGKILL);
      stopped = true;
    }
    // Has it ended? Look without reaping, so its process group still stands for the sweep below.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
  }
  // Whatever the child left running in its group goes with it: nothing outlives the activity.
  if (own_group) kill(-pid, SIGKILL);
  readOutput(sizeof buffer * 16);  // what it wrote last
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (pid_fd >= 0) close(pid_fd);
  return exitCode(status);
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
