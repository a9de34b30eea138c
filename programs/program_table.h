// The package's programs, each described once: its name, its usage text, its built-in data and
// its run function. Every program's entry point takes its row from here (through its own
// folder), and a host that runs a child in the same process (the headless host, a browser) finds
// the child here by the name its command line gives.
#pragma once

#include <span>
#include <string_view>

#include "services/services.h"

namespace playden {

// Every program, the launcher first.
std::span<const ProgramEntry* const> programTable();

// The program a command line names (exactly, as the command interpreter finds it), or nullptr.
const ProgramEntry* findProgram(std::string_view name);

}  // namespace playden
