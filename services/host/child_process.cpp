#include "services/host/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/host/shared_console.h"

extern char** environ;

namespace playden {

std::string executableDirectory() {
  std::vector<char> path(PATH_MAX + 1);
  const ssize_t n = readlink("/proc/self/exe", path.data(), PATH_MAX);
  if (n <= 0) return {};
  std::string exe(path.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string{} : exe.substr(0, slash == 0 ? 1 : slash);
}

std::string childSearchPath(const std::string& program_folder, const char* path) {
  std::string search = (path != nullptr && *path != '\0') ? path : "/usr/local/bin:/usr/bin:/bin";
  if (program_folder.empty()) return search;
  struct stat info {};
  const std::string private_folder = program_folder + "/" PLAYDEN_PRIVATE_FOLDER;
  if (stat(private_folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) search = private_folder + ":" + search;
  return program_folder + ":" + search;
}

namespace {

// The environment of a child: ours, with the program folders first on PATH and the console's
// descriptor named.
std::vector<std::string> childEnvironment(int console_fd) {
  std::vector<std::string> env;
  const std::string search = childSearchPath(executableDirectory(), std::getenv("PATH"));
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

// Waits for the child, passing on its output, and stops it (with its whole group) when it was
// asked to end and did not in time. Returns its exit status.
int waitForChild(pid_t pid, int output_fd, const ChildRun& run) {
  fcntl(output_fd, F_SETFL, O_NONBLOCK);
  const int pid_fd = pidfdOpen(pid);
  int64_t stop_at = INT64_MAX;  // when a child asked to end is stopped
  bool stopped = false;
  bool output_open = true;
  char buffer[4096];

  // Passes on what the pipe holds now, at most `budget` bytes.
  auto readOutput = [&](std::size_t budget) {
    while (output_open && budget > 0) {
      const ssize_t n = read(output_fd, buffer, std::min(sizeof buffer, budget));
      if (n > 0) {
        if (run.on_output) run.on_output(std::string_view(buffer, static_cast<std::size_t>(n)));
        budget -= static_cast<std::size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        if (n == 0 || errno != EAGAIN) output_open = false;  // closed, or broken
        return;
      }
    }
  };

  for (;;) {
    pollfd fds[3] = {{output_open ? output_fd : -1, POLLIN, 0}, {pid_fd, POLLIN, 0}, {run.interrupt_fd, POLLIN, 0}};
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
      (void)!::read(run.interrupt_fd, &count, sizeof count);
      if (stop_at == INT64_MAX) stop_at = monotonicNs() + run.quit_grace_ns;
    }
    if (!stopped && monotonicNs() >= stop_at) {
      kill(run.own_group ? -pid : pid, SIGKILL);
      stopped = true;
    }
    // Has it ended? Look without reaping, so its process group still stands for the sweep below.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
  }
  // Whatever the child left running in its group goes with it: nothing outlives the activity.
  if (run.own_group) kill(-pid, SIGKILL);
  readOutput(sizeof buffer * 16);  // what it wrote last
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (pid_fd >= 0) close(pid_fd);
  return exitCode(status);
}
}  // namespace

int runCommandLine(const std::string& command_line, const ChildRun& run, std::string& error) {
  // Everything the child needs is prepared before the fork: between fork and exec a program
  // with several threads may only make plain system calls.
  const std::vector<std::string> env_strings = childEnvironment(run.console_fd);
  std::vector<char*> envp;
  for (const std::string& var : env_strings) envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);
  const char* argv[] = {"sh", "-c", command_line.c_str(), nullptr};
  const int console_fd = run.console_fd;
  const bool own_group = run.own_group;
  const pid_t parent = getpid();

  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return -1;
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
    if (console_fd >= 0) fcntl(console_fd, F_SETFD, 0);  // the one descriptor the child inherits on purpose
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    execve("/bin/sh", const_cast<char* const*>(argv), envp.data());
    _exit(127);
  }
  close(output[1]);
  if (pid < 0) {
    error = std::strerror(errno);
    close(output[0]);
    return -1;
  }
  if (own_group) setpgid(pid, pid);  // either side may win the race; both ask for the same
  const int code = waitForChild(pid, output[0], run);
  close(output[0]);
  return code;
}

}  // namespace playden
