// Asks a window to close, as its title bar's close button does, or destroys it from outside
// (kept apart: Xlib's macros do not mix with the test framework's names).
#pragma once

namespace playden {

bool sendCloseRequest(unsigned long window_id);
// Destroys the window from outside, as `xdotool windowclose` or a window manager may.
bool destroyWindow(unsigned long window_id);

}  // namespace playden
