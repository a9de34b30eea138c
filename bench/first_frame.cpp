// Measures how long a program takes from its start to the first frame it shows: starts the
// command given, waits for its top-level window to be mapped, then reads one pixel of the window
// (near the bottom centre, where both the package's menu and the bare window show blue) until it
// has the expected colour. Prints the time in milliseconds and leaves the program running; its
// process id goes to standard error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame COMMAND [ARGS...]\n");
    return 2;
  }
  const unsigned long kExpected = 0x0000AA;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The program keeps running after this measurement: it must not hold on to its output.
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  std::fprintf(stderr, "%d\n", static_cast<int>(pid));

  Window window = 0;
  while (window == 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root) window = event.xmap.window;
  }
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const int x = attributes.width / 2;
  const int y = attributes.height - 4;
  for (;;) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image != nullptr) XDestroyImage(image);
    if (pixel == kExpected) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
      std::fprintf(stderr, "first_frame: no frame within 10 s\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.1f\n", ms);
  XCloseDisplay(display);
  return 0;
}
