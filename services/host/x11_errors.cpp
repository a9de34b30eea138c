#include "services/host/x11_errors.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace playden {

namespace {
// Xlib takes a plain function as its error handler, so what it needs to know sits here. The
// package has one window a process.
XErrorHandler previous_handler = nullptr;
std::atomic<unsigned long> watched_window{0};
std::atomic<bool> closing{false};
std::atomic<bool> destroyed_from_outside{false};
bool installed = false;

int onXError(Display* display, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (gone && error->resourceid == watched_window.load()) {
    if (!closing.load()) {
      destroyed_from_outside = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    return 0;
  }
  if (error->error_code == BadWindow) return 0;  // some other window that went away meanwhile
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}
}  // namespace

void closeWhenWindowDestroyed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched_window = info.info.x11.window;
  closing = false;
  if (!installed) {
    previous_handler = XSetErrorHandler(onXError);
    installed = true;
  }
}

void windowClosing() { closing = true; }

bool windowDestroyedFromOutside() { return destroyed_from_outside.load(); }

}  // namespace playden
