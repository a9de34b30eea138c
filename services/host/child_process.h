// Child programs: a command line run through the command interpreter, on the same console as the
// program that runs it, with its output handed back as it comes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "services/host/host_layer.h"

namespace playden {

struct ChildRun {
  // The console's shared-memory descriptor, the one descriptor the child inherits; its number
  // is named in the child's environment.
  int console_fd = -1;
  // The child gets a process group of its own, so that it can be stopped with all it started.
  bool own_group = false;
  // Readable when the child is asked to end (the window closed): it then has `quit_grace_ns` to
  // end by itself before it is stopped.
  int interrupt_fd = -1;
  int64_t quit_grace_ns = 1'000'000'000;
  // The child's standard output and error, as they arrive.
  std::function<void(std::string_view)> on_output;
};

// The folder of the running program, where its sibling programs are: children are looked for
// there first.
std::string executableDirectory();

// The PATH a child gets: the folder of this program, then the package's private folder (where
// the programs with names too generic for the public one are installed, PLAYDEN_PRIVATE_FOLDER
// relative to it) when there is one, then `path`, or the system's folders when that is empty.
std::string childSearchPath(const std::string& program_folder, const char* path);

// Runs `/bin/sh -c command_line` with the folders of childSearchPath() first on PATH and waits for it.
// Returns its exit status (128 + the signal number for a child killed by a signal), or -1 with
// `error` set when it could not be started.
int runCommandLine(const std::string& command_line, const ChildRun& run, std::string& error);

}  // namespace playden
