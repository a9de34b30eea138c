// Asks a window to close, as its title bar's close button does (kept apart: Xlib's macros do
// not mix with the test framework's names).
#pragma once

namespace playden {

bool sendCloseRequest(unsigned long window_id);

}  // namespace playden
