// The entry of every program of the package: handles --help and --version, finds or creates the
// console (an inherited one from the launcher, or a new one with its own window), runs the program
// and returns its exit status.
#pragma once

#include "services/builtin_data.h"
#include "services/services.h"

namespace playden {

// `program` is the program's row of the program table.
int programMain(int argc, char** argv, const ProgramEntry& program);

}  // namespace playden
