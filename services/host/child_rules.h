// What every host does around a program, so that the window, the tests and the browser show the
// same: what closing the window does, how long a failed child's last screen stays, the command interpreter's words for
// a name that no program answers, a child run in the host's own process from the program
// table, and the seed the real clock gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/host/host_layer.h"
#include "services/host_interface.h"
#include "services/services.h"

namespace playden {

// Whether closing the window (or a signal that asks the process to end) asks the program rather
// than ending it: it holds unsaved work (Services::setUnsavedWork). The host then types
// keys::kClose as it types any key; otherwise it ends every program on the console.
bool closeAsksProgram(const Console& console);

// --- Taps and clicks, as the program named them (Services::touchCells and the like) -------------
// The key a tap or click at (x, y), in pixels of the screen as drawn (Frame), types: that of the
// smallest place named that holds the point, or keys::kNone.
uint16_t touchedKey(const Console& console, int x, int y);
// The keys a touch screen's key row offers now (empty: the host's own row).
std::vector<uint16_t> offeredKeys(const Console& console);
// The text cells a word is typed into now; cells 0: none.
struct TextEntry {
  int row = 0, column = 0, cells = 0;
};
TextEntry textEntry(const Console& console);

// The seed of Services::randomize on a host with a real clock (the window, the page): the time of
// day, read from the system's real-time clock.
uint32_t seedFromTimeOfDay();

// A child that fails leaves its last screen up this long, or until a key (which is used up).
constexpr int64_t kFailedChildHoldNs = 3'000'000'000;

// The exit status of a command line that names no program.
constexpr int kCommandNotFound = 127;

// What Debian's command interpreter prints for a command line whose first word is no program.
std::string commandNotFound(std::string_view name);

// Runs a child command line in this process, on the host's console, as the window runs one in a
// process of its own: the words are split at blanks as the command interpreter splits them, the
// first names a program of `programs` (exactly), and the program sees the words after its name
// joined by one blank in `tail` (the host's command tail, given back afterwards). A name found
// nowhere prints commandNotFound() at the cursor and gives kCommandNotFound. Returns the child's
// exit status; the caller holds a failed child's screen (holdFailedChildScreen).
int runChildInProcess(HostInterface& host, std::span<const ProgramEntry* const> programs, std::string_view command_line,
                      std::string& tail);

// Keeps a failed child's last screen up for kFailedChildHoldNs, tick by tick so that a key is
// seen when it comes; a key cuts it short and is used up, and keys typed to the child before it
// ended go with it, so they cannot start something from the menu unseen.
void holdFailedChildScreen(HostInterface& host);

}  // namespace playden
