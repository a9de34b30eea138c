/*
 * Scales a console frame into a window's pixel buffer, border colour filling everything outside
 * screenArea(). Each window column maps to the frame column under its centre through a cached map.
 * Each picture row samples the frame row under its centre, or copies the window row above when
 * both map to the same frame row.
 */
#include "services/host/screen_layout.h"

#include <algorithm>
#include <cstring>

namespace playden {

void drawFrameInWindow(const Frame& frame, uint32_t* pixels, int pitch_pixels, int window_width, int window_height,
                       std::vector<int>& columns) {
  const ScreenArea area = screenArea(window_width, window_height);
  // The map is rebuilt when the window's picture width or the frame's width changes; the extra
  // last entry records the frame width.
  if (static_cast<int>(columns.size()) != area.width + 1 || columns.back() != frame.width) {
    columns.resize(static_cast<std::size_t>(area.width) + 1);
    for (int x = 0; x < area.width; ++x) {
      // Example: frame width 320 and area width 640 give x=0→0, x=1→0, x=2→1, so each frame column
      // fills two window columns.
      columns[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * frame.width / (2 * area.width));
    }
    columns[area.width] = frame.width;  // remembers which frame width the map is for
  }
  const uint32_t border = frame.border;
  // Starts at -1 so that the first picture row is always sampled, never copied.
  int previous_source_row = -1;
  for (int y = 0; y < window_height; ++y) {
    uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitch_pixels;
    if (y < area.y || y >= area.y + area.height) {
      std::fill(out, out + window_width, border);
      continue;
    }
    std::fill(out, out + area.x, border);
    std::fill(out + area.x + area.width, out + window_width, border);
    const int source_row =
        static_cast<int>((2 * static_cast<int64_t>(y - area.y) + 1) * frame.height / (2 * area.height));
    uint32_t* picture = out + area.x;
    // Copying works only because rows are drawn top to bottom, so the row above is already
    // complete.
    if (source_row == previous_source_row) {
      // The same console row as the window row above: copy it.
      std::memcpy(picture, picture - pitch_pixels, sizeof(uint32_t) * static_cast<std::size_t>(area.width));
      continue;
    }
    const uint32_t* source = frame.rgb.data() + static_cast<std::ptrdiff_t>(source_row) * frame.width;
    for (int x = 0; x < area.width; ++x) picture[x] = source[columns[x]];
    previous_source_row = source_row;
  }
}

}  // namespace playden
