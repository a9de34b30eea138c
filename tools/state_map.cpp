/*
 * Reads the states out of a table file, cuts a map picture's background into four-connected
 * regions with a flood fill, and checks one state's point against those regions. statesOf and
 * findRegions do not depend on each other, and faults needs the results of both. faults takes a
 * state by its index in the vector, so that same vector must be passed for every index.
 */
#include "tools/state_map.h"

#include "services/picture.h"

namespace playden::state_map {

// A Text entry waits for the next Real entry that has exactly two values. A later Text entry
// replaces it, and the name is cleared once used, so each name gives at most one state. The cast
// truncates the coordinates toward zero.
std::vector<State> statesOf(const tables::TableFile& table) {
  std::vector<State> states;
  const tables::Entry* name = nullptr;
  for (const auto& entry : table.entries) {
    if (entry.kind == tables::Entry::Kind::Text) {
      name = &entry;
    } else if (entry.kind == tables::Entry::Kind::Real && name != nullptr && entry.reals.size() == 2) {
      states.push_back({name->text, static_cast<int>(entry.reals[0]), static_cast<int>(entry.reals[1])});
      name = nullptr;
    }
  }
  return states;
}

Regions findRegions(std::span<const int16_t> picture) {
  Regions regions;
  // The width is the picture's first word halved and the height is its second word.
  regions.width = picture[0] / 2;
  regions.height = picture[1];
  const int w = regions.width, h = regions.height;
  // -2 marks background not yet flooded. The first pass sets every pixel of non-zero colour to -1,
  // so only background pixels are ever flooded.
  constexpr int kUnseen = -2;
  regions.label.assign(static_cast<std::size_t>(w) * h, kUnseen);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (pictureColour(picture, x, y) != 0) regions.label[static_cast<std::size_t>(y) * w + x] = -1;
    }
  }
  // An explicit stack is used instead of recursion, so a large region does not deepen the call
  // stack.
  std::vector<int> stack;
  // Regions are numbered from 0 in the row-by-row order of their first pixel. open gets one entry
  // after each fill, so its index matches the region number.
  for (int start = 0; start < w * h; ++start) {
    if (regions.label[start] != kUnseen) continue;
    const int region = static_cast<int>(regions.open.size());
    bool open = false;
    // A pixel is labelled when it is pushed, not when it is popped, so each pixel enters the stack
    // at most once.
    regions.label[start] = region;
    stack.push_back(start);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % w, y = at / w;
      // One border pixel anywhere in the region marks the whole region open.
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) open = true;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
        const int i = n[1] * w + n[0];
        if (regions.label[i] != kUnseen) continue;
        regions.label[i] = region;
        stack.push_back(i);
      }
    }
    regions.open.push_back(open);
  }
  return regions;
}

std::vector<std::string> faults(const Regions& regions, const std::vector<State>& states, std::size_t index) {
  const State& state = states[index];
  // A point off the map gets only this message, so regions.at is never called with coordinates
  // outside the map.
  if (state.x < 0 || state.y < 0 || state.x >= regions.width || state.y >= regions.height) return {"off the map"};
  const int region = regions.at(state.x, state.y);
  if (region < 0) return {"on a line"};
  std::vector<std::string> found;
  if (regions.open[region]) found.push_back("in a region open to the map's edge");
  // Any other state in the same region is listed, including one at the very same point. For
  // example, two states at (40, 20) in a closed region each get "in one region with" the other's
  // name.
  for (std::size_t other = 0; other < states.size(); ++other) {
    const State& s = states[other];
    if (other != index && s.x >= 0 && s.y >= 0 && s.x < regions.width && s.y < regions.height &&
        regions.at(s.x, s.y) == region) {
      found.push_back("in one region with " + s.name);
    }
  }
  return found;
}

}  // namespace playden::state_map
