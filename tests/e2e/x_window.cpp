/*
 * Each function opens its own connection to the default X display, acts on one window by id, and
 * closes that connection again, so no state is shared between calls. windowRgb reads the window's
 * image into RGB bytes, sendCloseRequest asks the window to close through WM_PROTOCOLS, and
 * destroyWindow destroys it directly. With no display they return empty or false.
 */
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace playden {

namespace {
// A window that went away between finding it and reading it is an answer (no pixels), not a
// reason for Xlib to end the test.
int ignoreXError(Display*, XErrorEvent*) { return 0; }
}  // namespace

std::string windowRgb(unsigned long window_id, int width, int height) {
  std::string rgb;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return rgb;
  const auto previous = XSetErrorHandler(ignoreXError);
  XImage* image = XGetImage(display, window_id, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image != nullptr) {
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        // The display's visual is TrueColor: each colour has its own mask.
        for (const unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask}) {
          unsigned long value = pixel & mask;
          unsigned long top = mask;
          // Shifts the mask and value together until the mask fits in a byte, keeping the colour's
          // top bits; red mask 0xFF0000 takes 16 shifts, leaving 0..255.
          while (top > 0xFF) {
            top >>= 1;
            value >>= 1;
          }
          rgb += static_cast<char>(value);
        }
      }
    }
    XDestroyImage(image);
  }
  // The round trip makes any error from XGetImage reach ignoreXError before the earlier handler
  // returns.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return rgb;
}

bool sendCloseRequest(unsigned long window_id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // A nonzero result only means Xlib accepted the request, not that the window closed.
  const bool sent = XSendEvent(display, window_id, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

bool destroyWindow(unsigned long window_id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XDestroyWindow(display, window_id);
  // Waits until the server has handled the destruction; true means only that the display opened.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace playden
