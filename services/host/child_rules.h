// What every host does around a child program, so that the window, the tests and any other host
// show the same: how long a failed child's last screen stays, and the command interpreter's words
// for a name that no program answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/host/host_layer.h"

namespace playden {

// A child that fails leaves its last screen up this long, or until a key (which is used up).
constexpr int64_t kFailedChildHoldNs = 3'000'000'000;

// The exit status of a command line that names no program.
constexpr int kCommandNotFound = 127;

// What Debian's command interpreter prints for a command line whose first word is no program.
std::string commandNotFound(std::string_view name);

}  // namespace playden
