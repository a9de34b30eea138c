// The entry of every program: a program started by the launcher runs on the launcher's console
// and draws in its window; one started any other way makes a console and a window of its own.
#include "services/host/program_main.h"

#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "playden_version.h"
#include "services/charset.h"
#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#include "services/host/window_host.h"

namespace playden {

namespace {
std::string commandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // Typed in a terminal, the text is UTF-8; the screen shows the PC character set.
  return toPcCharset(tail);
}

// Runs the program on the host; an error the services layer does not turn into a status (the
// machine ran out of memory, say) still ends the program with a message and a failure.
int runOnHost(RealTimeHost& host, const ProgramEntry& info) {
  try {
    return runProgram(host, info);
  } catch (const std::exception& error) {
    host.reportUnhandledError(error.what());
    return 1;
  }
}
}  // namespace

int programMain(int argc, char** argv, const ProgramEntry& info) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
    std::printf("%s version %s\n", info.name, kVersion);
    if (std::strcmp(argv[1], "--help") == 0 && info.usage != nullptr) std::fputs(info.usage, stdout);
    return 0;
  }
  RealTimeHostOptions options;
  options.program_name = info.name;
  options.command_tail = commandTail(argc, argv);

  if (std::optional<SharedConsole> inherited = SharedConsole::attach(std::getenv(kConsoleFdVariable))) {
    // Started by the launcher: the launcher's window shows this program, and closing it ends
    // both. Should the launcher vanish, this program goes too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    RealTimeHost host(*inherited, options);
    const int status = runOnHost(host, info);
    host.announceChanges();
    return status;
  }

  std::string display_error;
  if (!WindowHost::openDisplay(display_error)) {
    std::fprintf(stderr, "%s: no display available, so no window can be opened (%s).\n", info.name,
                 display_error.c_str());
    std::fprintf(stderr, "%s: start it from a graphical desktop, where DISPLAY or WAYLAND_DISPLAY is set.\n",
                 info.name);
    return 2;
  }
  try {
    SharedConsole shared = SharedConsole::create();
    options.children_in_own_group = true;
    options.report_errors_on_stderr = true;
    RealTimeHost host(shared, options);
    WindowHost window(info.name, shared, host);
    return window.run([&] { return runOnHost(host, info); });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", info.name, error.what());
    return 1;
  }
}

}  // namespace playden
