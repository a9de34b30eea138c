// Where the console's picture goes in the window. A CRT showed the 320 x 200 screen at 4:3, so
// the picture is stretched to that shape; it is scaled by a whole number (320 x 240 display
// pixels per step) wherever the window holds at least two steps, so that every console pixel
// keeps the same width; a smaller window gets the largest 4:3 picture that fits. The rest of the
// window shows the border colour, as the CRT's overscan did.
#pragma once

#include <cstdint>
#include <vector>

#include "services/host/host_layer.h"
#include "services/render.h"

namespace playden {

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

constexpr int kAspectUnitWidth = 320;  // the picture at scale 1: 320 x 240
constexpr int kAspectUnitHeight = 240;
// The window at scale k: the picture plus a border of 8 x 6 units on each side, still 4:3.
constexpr int kBorderUnitsAcross = 8;
constexpr int kBorderUnitsDown = 6;

inline ScreenArea screenArea(int window_width, int window_height) {
  ScreenArea area;
  const int scale = window_width / kAspectUnitWidth < window_height / kAspectUnitHeight
                        ? window_width / kAspectUnitWidth
                        : window_height / kAspectUnitHeight;
  if (scale >= 2) {
    area.width = kAspectUnitWidth * scale;
    area.height = kAspectUnitHeight * scale;
  } else if (window_width * 3 <= window_height * 4) {  // too small for whole steps: fit the 4:3 shape
    area.width = window_width;
    area.height = window_width * 3 / 4;
  } else {
    area.height = window_height;
    area.width = window_height * 4 / 3;
  }
  area.x = (window_width - area.width) / 2;
  area.y = (window_height - area.height) / 2;
  return area;
}

// The window's size at scale k, border included.
inline int windowWidthAtScale(int scale) { return (kAspectUnitWidth + 2 * kBorderUnitsAcross) * scale; }
inline int windowHeightAtScale(int scale) { return (kAspectUnitHeight + 2 * kBorderUnitsDown) * scale; }

// The scale the window opens at: 3 (1008 x 756) when the desktop has room for it with some to
// spare, else the largest that fits, at least 1.
inline int openingScale(int usable_width, int usable_height) {
  for (int scale = 3; scale > 1; --scale) {
    if (windowWidthAtScale(scale) <= usable_width * 9 / 10 && windowHeightAtScale(scale) <= usable_height * 9 / 10) {
      return scale;
    }
  }
  return 1;
}

// Draws the frame into a window's 32-bit pixels (0xRRGGBB in the low 24 bits): the border
// colour all round and the picture in screenArea(), each window pixel taking the frame pixel
// under its centre. `columns` caches the column map between calls of the same size.
void drawFrameInWindow(const Frame& frame, uint32_t* pixels, int pitch_pixels, int window_width, int window_height,
                       std::vector<int>& columns);

}  // namespace playden
