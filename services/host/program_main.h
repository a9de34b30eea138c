// The entry of every program of the package: handles --help and --version, finds or creates the
// console (an inherited one from the launcher, or a new one with its own window), runs the program
// and returns its exit status.
#pragma once

#include <functional>

#include "services/builtin_data.h"
#include "services/services.h"

namespace playden {

struct ProgramInfo {
  const char* name;   // "TILEHUNT"
  const char* usage;  // the text printed for --help, after the name and version line
  BuiltinData (*data)();
  std::function<void(Services&)> program;
};

int programMain(int argc, char** argv, const ProgramInfo& info);

}  // namespace playden
