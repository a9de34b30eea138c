/*
 * Ends another program's window from a connection of its own to the display that DISPLAY names. It
 * either sends the close button's request, which the program may answer as it likes, or destroys
 * the window outright; each call opens and closes its own connection.
 */
#include "close_request.h"

#include <X11/Xlib.h>

namespace playden {

bool sendCloseRequest(unsigned long window_id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_id;
  // The close request is a WM_PROTOCOLS client message whose first data word names
  // WM_DELETE_WINDOW.
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window_id, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

bool destroyWindow(unsigned long window_id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XDestroyWindow(display, window_id);
  // Waits until the server has handled the destroy, so the window is gone by the time this
  // returns.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace playden
