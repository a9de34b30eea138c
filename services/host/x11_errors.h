// A window destroyed from outside (by a window manager, or `xdotool windowclose`) must end the
// package like its close button does. Xlib's own answer to the requests that then fail on the
// vanished window is to print a protocol error and end the process with status 1; this replaces
// it while the window lives.
#pragma once

#include <SDL2/SDL.h>

#include "services/host/host_layer.h"

namespace playden {

// From now on an X error about `window` (it was destroyed) asks the window to close, by an
// SDL_QUIT event, instead of ending the process; errors about other windows that have gone are
// passed over, other errors go to the handler there was before. Nothing happens on a display that
// is not X11.
void closeWhenWindowDestroyed(SDL_Window* window);
// The window is being destroyed by its own program: errors about it are passed over from now on.
// The handler stays for the rest of the process, since SDL's other connections to the display may
// still report requests about the window that were under way (waking its event wait, say).
void windowClosing();
// Whether the window was destroyed from outside. SDL must then not be shut down in order: its
// connections to the display may still owe errors about the window, which would be reported
// after SDL has put Xlib's own handler back, and that handler ends the process.
bool windowDestroyedFromOutside();

}  // namespace playden
