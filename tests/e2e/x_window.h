// What the end-to-end test asks of the X server itself: a window's pixels, and a close request
// or a destruction from outside (kept apart: Xlib's macros do not mix with the test framework's
// names).
#pragma once

#include <string>

namespace playden {

// The window's pixels, row by row, three bytes (R, G, B) each; empty when the window cannot be
// read (gone, or not mapped). Read in this process, so that a busy machine slows a look at the
// screen no more than one request to the X server.
std::string windowRgb(unsigned long window_id, int width, int height);

bool sendCloseRequest(unsigned long window_id);
// Destroys the window from outside, as `xdotool windowclose` or a window manager may.
bool destroyWindow(unsigned long window_id);

}  // namespace playden
