// PARCEL's state map as a picture of regions: the background areas its white lines close off,
// and the states whose points they hold. The map's tests and its review sheet both read it so.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/table_file.h"

namespace playden::state_map {

constexpr int kWidth = 160, kHeight = 100;

struct State {
  std::string name;
  int x = 0, y = 0;  // the state's point on the map
};

// The states of a table file: each "text" entry followed by a "real X Y" entry, in order.
std::vector<State> statesOf(const tables::TableFile& table);

// The background of a picture cut into four-connected regions (a line that steps diagonally still
// closes a region, as it does to the eye).
struct Regions {
  int width = 0, height = 0;
  std::vector<int> label;  // per pixel, row by row: the region's number, -1 on a line
  std::vector<bool> open;  // per region: it reaches the picture's edge
  int at(int x, int y) const { return label[static_cast<std::size_t>(y) * width + x]; }
};
Regions findRegions(std::span<const int16_t> picture);

// What is wrong with each state's place on the map, one message per fault, empty when its point
// lies in a closed region that holds no other state's point.
std::vector<std::string> faults(const Regions& regions, const std::vector<State>& states, std::size_t index);

}  // namespace playden::state_map
