// PARCEL's pictures and state table as the build reads them from parcel/tables.txt: the sizes and
// used areas that let the machine frames replace one another without traces, the parts of the
// machine the game's beam and parcel line up with, the parcel and its string, and the 48 states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/art.h"
#include "services/host/headless_host.h"
#include "services/picture.h"
#include "tests/support/screen.h"
#include "tools/state_map.h"
#include "tools/table_file.h"

namespace playden {
namespace {

constexpr int kBackground = 0, kCyan = 1, kMagenta = 2, kWhite = 3;

struct Rect {
  int x0, y0, x1, y1;  // inclusive
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<int16_t> words;
  int at(int x, int y) const { return pictureColour(words, x, y); }
};

// The table file and every picture it lists, by file stem ("burst1", "machine"), loaded once.
class ParcelData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    table_ = new tables::TableFile;
    ASSERT_TRUE(tables::readTableFile(PARCEL_DIR "/tables.txt", *table_, error)) << error;
    pictures_ = new std::map<std::string, Picture>;
    for (const auto& entry : table_->entries) {
      if (entry.kind != tables::Entry::Kind::Picture) continue;
      Picture picture{entry.width, entry.height, loadArtFile(entry.file, entry.width, entry.height, error)};
      ASSERT_EQ(error, "") << table_->where(entry);
      const std::string stem = entry.frame == 0 ? entry.name : entry.name + std::to_string(entry.frame);
      (*pictures_)[stem] = std::move(picture);
    }
  }
  static void TearDownTestSuite() {
    delete table_;
    delete pictures_;
  }

  static const Picture& picture(const std::string& stem) {
    const auto found = pictures_->find(stem);
    if (found == pictures_->end()) {
      ADD_FAILURE() << "no picture " << stem;
      static const Picture none{};
      return none;
    }
    return found->second;
  }

  static inline tables::TableFile* table_ = nullptr;
  static inline std::map<std::string, Picture>* pictures_ = nullptr;
};

TEST_F(ParcelData, PicturesStandInLoadOrderAroundTheStates) {
  // The marker, the 48 states as a name and a point each, then the machine frames, the parcel and
  // the two burst frames, which must follow one another as one group.
  std::vector<std::string> kinds;
  for (const auto& entry : table_->entries) {
    switch (entry.kind) {
      case tables::Entry::Kind::Picture:
        kinds.push_back(entry.frame == 0 ? entry.name : entry.name + std::to_string(entry.frame));
        break;
      case tables::Entry::Kind::Text: kinds.push_back("text"); break;
      case tables::Entry::Kind::Real: kinds.push_back("real"); break;
      case tables::Entry::Kind::Int: kinds.push_back("int"); break;
    }
  }
  std::vector<std::string> expected{"marker", "map"};
  for (int state = 1; state <= 48; ++state) {
    expected.push_back("text");
    expected.push_back("real");
  }
  for (const char* name : {"machine", "beam", "parcel", "burst1", "burst2"}) expected.push_back(name);
  EXPECT_EQ(kinds, expected);
}

TEST_F(ParcelData, EveryPictureHasItsSizeAndUsesExactlyItsArea) {
  struct Case {
    const char* stem;
    int width, height;
    Rect used;
  };
  const Case cases[] = {
      {"marker", 4, 4, {0, 0, 3, 3}},      {"map", 160, 100, {0, 0, 159, 99}}, {"machine", 64, 80, {28, 3, 59, 65}},
      {"beam", 64, 80, {28, 3, 59, 65}},   {"parcel", 32, 20, {4, 4, 27, 15}}, {"burst1", 64, 80, {27, 3, 59, 65}},
      {"burst2", 64, 80, {27, 2, 59, 65}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const Picture& p = picture(c.stem);
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    Rect drawn{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (p.at(x, y) == kBackground) continue;
        drawn = {std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x), std::max(drawn.y1, y)};
      }
    }
    EXPECT_EQ(drawn.x0, c.used.x0);
    EXPECT_EQ(drawn.y0, c.used.y0);
    EXPECT_EQ(drawn.x1, c.used.x1);
    EXPECT_EQ(drawn.y1, c.used.y1);
  }
}

TEST_F(ParcelData, MarkerIsAllMagenta) {
  const Picture& marker = picture("marker");
  for (int y = 0; y < marker.height; ++y) {
    for (int x = 0; x < marker.width; ++x) EXPECT_EQ(marker.at(x, y), kMagenta) << x << "," << y;
  }
}

TEST_F(ParcelData, BeamFrameLightsOnlyTheEmitterBar) {
  // Shown one after the other, the two frames differ in the bar alone: cyan and magenta swap
  // there, and every other pixel, the bar's white one included, stays as it is.
  const Rect bar{31, 20, 49, 22};
  const Picture& machine = picture("machine");
  const Picture& beam = picture("beam");
  int swapped = 0;
  for (int y = 0; y < machine.height; ++y) {
    for (int x = 0; x < machine.width; ++x) {
      int expected = machine.at(x, y);
      if (bar.contains(x, y) && (expected == kCyan || expected == kMagenta)) {
        expected = expected == kCyan ? kMagenta : kCyan;
        ++swapped;
      }
      EXPECT_EQ(beam.at(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(swapped, 3 * 19 - 1);  // the whole bar but its white pixel
}

TEST_F(ParcelData, MachinePartsStandWhereTheGameExpectsThem) {
  // Each region holds only the colours listed; "fill" regions are wholly that colour.
  struct Case {
    const char* part;
    Rect area;
    std::vector<int> colours;
  };
  const Case cases[] = {
      {"nozzle point left of the bar", {29, 20, 29, 22}, {kBackground}},
      {"white pixel of the bar", {31, 21, 31, 21}, {kWhite}},
      {"bar, upper row", {30, 20, 49, 20}, {kCyan, kMagenta}},
      {"bar, lower row", {30, 22, 49, 22}, {kCyan, kMagenta}},
      {"bar, middle row right of the white pixel", {32, 21, 49, 21}, {kCyan, kMagenta}},
      {"dish above the bar", {32, 3, 40, 19}, {kBackground, kWhite, kMagenta}},
      {"dish below the bar", {32, 23, 40, 39}, {kBackground, kWhite, kMagenta}},
      {"dish at its widest, above the bar", {32, 19, 40, 19}, {kWhite, kMagenta}},
      {"dish at its widest, below the bar", {32, 23, 40, 23}, {kWhite, kMagenta}},
      {"fin above the bar", {46, 18, 49, 19}, {kBackground, kWhite, kMagenta}},
      {"fin below the bar", {46, 23, 49, 24}, {kBackground, kWhite, kMagenta}},
      {"pole", {43, 23, 44, 39}, {kMagenta}},
      {"widest rows of the base", {40, 44, 47, 45}, {kMagenta}},
      {"box frame, top", {29, 46, 58, 48}, {kMagenta}},
      {"box frame, bottom", {29, 63, 58, 65}, {kMagenta}},
      {"box frame, left", {28, 47, 30, 64}, {kMagenta}},
      {"box frame, right", {57, 47, 59, 64}, {kMagenta}},
      {"notch top left", {28, 46, 28, 46}, {kBackground}},
      {"notch top right", {59, 46, 59, 46}, {kBackground}},
      {"notch bottom left", {28, 65, 28, 65}, {kBackground}},
      {"notch bottom right", {59, 65, 59, 65}, {kBackground}},
      {"gap above the panel", {31, 49, 56, 49}, {kBackground}},
      {"gap below the panel", {31, 62, 56, 62}, {kBackground}},
      {"gap left of the panel", {31, 49, 31, 62}, {kBackground}},
      {"gap right of the panel", {56, 49, 56, 62}, {kBackground}},
      {"panel", {32, 50, 55, 61}, {kMagenta}},
      {"between dish and box, left of the pole", {28, 40, 39, 45}, {kBackground}},
  };
  const Picture& machine = picture("machine");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    for (int y = c.area.y0; y <= c.area.y1; ++y) {
      for (int x = c.area.x0; x <= c.area.x1; ++x) {
        const int colour = machine.at(x, y);
        EXPECT_NE(std::find(c.colours.begin(), c.colours.end(), colour), c.colours.end())
            << "colour " << colour << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(ParcelData, MachineBarAlternatesAndDishIsCheckeredAndWidestAroundTheBar) {
  const Picture& machine = picture("machine");
  // Along the bar no two neighbours share a colour, so lighting it makes it shimmer.
  for (int y = 20; y <= 22; ++y) {
    for (int x = 30; x < 49; ++x) {
      if (machine.at(x, y) == kWhite || machine.at(x + 1, y) == kWhite) continue;
      EXPECT_NE(machine.at(x, y), machine.at(x + 1, y)) << x << "," << y;
    }
  }
  // The dish's rows start at its rim, column 32, and alternate white and magenta; they are
  // widest beside the bar and narrow to a point at rows 3 and 39.
  auto dishWidth = [&](int y) {
    int width = 0;
    while (32 + width <= 40 && machine.at(32 + width, y) != kBackground) ++width;
    return width;
  };
  for (int y = 3; y <= 39; ++y) {
    if (y >= 20 && y <= 22) continue;
    SCOPED_TRACE("dish row " + std::to_string(y));
    const int width = dishWidth(y);
    ASSERT_GE(width, 1);
    for (int x = 32; x < 32 + width; ++x) {
      EXPECT_TRUE(machine.at(x, y) == kWhite || machine.at(x, y) == kMagenta);
      if (x > 32) {
        EXPECT_NE(machine.at(x, y), machine.at(x - 1, y));
      }
      if (y != 3 && y != 23 && x < 32 + dishWidth(y - 1)) {
        EXPECT_NE(machine.at(x, y), machine.at(x, y - 1));
      }
    }
    for (int x = 32 + width; x <= 40; ++x) EXPECT_EQ(machine.at(x, y), kBackground);
    if (y < 19 || y > 23) {
      EXPECT_LT(width, dishWidth(y < 19 ? 19 : 23));
    }
  }
  EXPECT_EQ(dishWidth(3), 1);
  EXPECT_EQ(dishWidth(39), 1);
  EXPECT_EQ(dishWidth(19), 9);
  EXPECT_EQ(dishWidth(23), 9);
}

TEST_F(ParcelData, ParcelIsARoundedWhitePackageTiedWithMagentaString) {
  // Each row of the package: its first and last column; other rows are background.
  const std::map<int, std::pair<int, int>> rows{
      {4, {6, 25}},  {5, {5, 26}},  {6, {4, 27}},  {7, {4, 27}},  {8, {4, 27}},  {9, {4, 27}},
      {10, {4, 27}}, {11, {4, 27}}, {12, {4, 27}}, {13, {4, 27}}, {14, {5, 26}}, {15, {6, 25}},
  };
  const std::vector<int> band_columns{9, 10, 15, 16, 21, 22};
  const std::vector<int> band_rows{9, 10};
  const Picture& parcel = picture("parcel");
  for (int y = 0; y < parcel.height; ++y) {
    for (int x = 0; x < parcel.width; ++x) {
      int expected = kBackground;
      const auto row = rows.find(y);
      if (row != rows.end() && x >= row->second.first && x <= row->second.second) {
        const bool string = std::count(band_columns.begin(), band_columns.end(), x) > 0 ||
                            std::count(band_rows.begin(), band_rows.end(), y) > 0;
        expected = string ? kMagenta : kWhite;
      }
      EXPECT_EQ(parcel.at(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(ParcelData, BurstFramesScatterAllColoursMostlyOverTheBox) {
  for (const char* stem : {"burst1", "burst2"}) {
    SCOPED_TRACE(stem);
    const Picture& burst = picture(stem);
    int count[4] = {};
    int above_box = 0, over_box = 0;
    for (int y = 0; y < burst.height; ++y) {
      for (int x = 0; x < burst.width; ++x) {
        const int colour = burst.at(x, y);
        ++count[colour];
        if (colour != kBackground) ++(y >= 46 ? over_box : above_box);
      }
    }
    EXPECT_GT(count[kCyan], 0);
    EXPECT_GT(count[kMagenta], 0);
    EXPECT_GT(count[kWhite], 0);
    // Per row, at least twice as many pieces over the twenty box rows as over the rows above.
    EXPECT_GT(over_box / 20.0, 2 * above_box / 46.0);
  }
  EXPECT_NE(picture("burst1").words, picture("burst2").words);
}

TEST_F(ParcelData, StatesHaveTheirNamesAndPointsOnTheMap) {
  struct State {
    const char* name;
    float x, y;
  };
  const State states[48] = {
      {"Washington", 17, 11},     {"Oregon", 13, 25},          {"California", 9, 53},       {"Idaho", 27, 21},
      {"Nevada", 18, 47},         {"Montana", 38, 15},         {"Wyoming", 38, 37},         {"Arizona", 26, 68},
      {"Utah", 28, 51},           {"Colorado", 40, 53},        {"New Mexico", 38, 68},      {"North Dakota", 59, 15},
      {"South Dakota", 58, 29},   {"Nebraska", 58, 43},        {"Kansas", 62, 54},          {"Oklahoma", 65, 66},
      {"Texas", 62, 81},          {"Louisiana", 81, 85},       {"Arkansas", 83, 68},        {"Missouri", 82, 55},
      {"Iowa", 79, 38},           {"Minnesota", 73, 19},       {"Wisconsin", 86, 22},       {"Illinois", 90, 45},
      {"Mississippi", 91, 80},    {"Alabama", 102, 80},        {"Tennessee", 100, 67},      {"Kentucky", 105, 56},
      {"Indiana", 98, 45},        {"Michigan", 102, 25},       {"Ohio", 107, 43},           {"Florida", 119, 92},
      {"Georgia", 112, 81},       {"South Carolina", 121, 75}, {"North Carolina", 126, 66}, {"Virginia", 126, 56},
      {"West Virginia", 116, 51}, {"Maryland", 129, 45},       {"Delaware", 136, 45},       {"Pennsylvania", 127, 38},
      {"New Jersey", 141, 38},    {"New York", 139, 27},       {"Connecticut", 146, 30},    {"Rhode Island", 150, 29},
      {"Massachusetts", 149, 26}, {"Vermont", 145, 16},        {"New Hampshire", 148, 20},  {"Maine", 153, 11},
  };
  std::vector<const tables::Entry*> names, points;
  for (const auto& entry : table_->entries) {
    if (entry.kind == tables::Entry::Kind::Text) names.push_back(&entry);
    if (entry.kind == tables::Entry::Kind::Real) points.push_back(&entry);
  }
  ASSERT_EQ(names.size(), 48u);
  ASSERT_EQ(points.size(), 48u);
  for (int i = 0; i < 48; ++i) {
    SCOPED_TRACE("state " + std::to_string(i + 1));
    EXPECT_EQ(names[i]->text, states[i].name);
    EXPECT_GE(names[i]->text.size(), 4u);
    EXPECT_LE(names[i]->text.size(), 14u);
    ASSERT_EQ(points[i]->reals.size(), 2u);
    const float x = points[i]->reals[0], y = points[i]->reals[1];
    EXPECT_EQ(x, states[i].x);
    EXPECT_EQ(y, states[i].y);
    // The marker is drawn two pixels up and left of the point and must stay on the 160 x 100 map.
    EXPECT_TRUE(x - 2 >= 0 && x + 1 < 160 && y - 2 >= 0 && y + 1 < 100) << x << "," << y;
  }
}

TEST_F(ParcelData, MapGivesEveryStateAClosedRegionOfItsOwn) {
  // A child sees a state as the area its lines close off: each point must lie off the lines, in
  // an area that does not run out to the map's edge and that holds no other state's point.
  const Picture& map = picture("map");
  const auto states = state_map::statesOf(*table_);
  ASSERT_EQ(states.size(), 48u);
  const auto regions = state_map::findRegions(map.words);
  for (std::size_t i = 0; i < states.size(); ++i) {
    for (const auto& fault : state_map::faults(regions, states, i)) {
      ADD_FAILURE() << states[i].name << " (" << states[i].x << ", " << states[i].y << "): " << fault;
    }
  }
  // Only white lines on the background, and they reach all four edges.
  bool left = false, right = false, top = false, bottom = false;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const int colour = map.at(x, y);
      ASSERT_TRUE(colour == kBackground || colour == kWhite) << x << "," << y;
      if (colour != kWhite) continue;
      left |= x == 0;
      right |= x == map.width - 1;
      top |= y == 0;
      bottom |= y == map.height - 1;
    }
  }
  EXPECT_TRUE(left && right && top && bottom) << left << right << top << bottom;
}

// The pictures as the game shows them, drawn by the services on the headless host's screen.
TEST_F(ParcelData, OnScreenTheMarkerShowsMagentaOverBackgroundAndCyanOverLines) {
  // Each state's marker in turn, XOR-ed over the map and XOR-ed off again, as the game blinks it.
  const Picture& map = picture("map");
  const Picture& marker = picture("marker");
  const auto states = state_map::statesOf(*table_);
  std::vector<uint8_t> before, after;
  std::vector<std::vector<uint8_t>> marked;
  HeadlessHost host;
  host.run({}, [&](Services& services) {
    services.graphicsScreen();
    services.setColours(1, 1);
    services.putPicture(0, 0, map.words, PutMode::Copy);
    before = test_support::screenPixels(host);
    for (const auto& state : states) {
      services.putPicture(state.x - 2, state.y - 2, marker.words, PutMode::Xor);
      marked.push_back(test_support::screenPixels(host));
      services.putPicture(state.x - 2, state.y - 2, marker.words, PutMode::Xor);
    }
    after = test_support::screenPixels(host);
  });
  ASSERT_EQ(before.size(), 320u * 200u);
  ASSERT_EQ(marked.size(), states.size());
  int over_background = 0, over_lines = 0;
  for (std::size_t i = 0; i < states.size(); ++i) {
    SCOPED_TRACE(states[i].name);
    const Rect under{states[i].x - 2, states[i].y - 2, states[i].x + 1, states[i].y + 1};
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int was = before[y * 320 + x], now = marked[i][y * 320 + x];
        if (!under.contains(x, y)) {
          ASSERT_EQ(now, was) << x << "," << y;
        } else if (was == kBackground) {
          EXPECT_EQ(now, kMagenta) << x << "," << y;
          ++over_background;
        } else {
          EXPECT_EQ(now, kCyan) << x << "," << y;
          ++over_lines;
        }
      }
    }
  }
  EXPECT_GT(over_background, 0);
  EXPECT_GT(over_lines, 0);  // the small states' markers cover their borders
  EXPECT_EQ(after, before);
}

TEST_F(ParcelData, OnScreenMachineAndBeamFramesDifferOnlyInTheEmitterBar) {
  std::vector<uint8_t> machine, beam, machine_again;
  HeadlessHost host;
  host.run({}, [&](Services& services) {
    services.graphicsScreen();
    services.setColours(1, 1);
    services.putPicture(220, 10, picture("machine").words, PutMode::Copy);
    machine = test_support::screenPixels(host);
    services.putPicture(220, 10, picture("beam").words, PutMode::Copy);
    beam = test_support::screenPixels(host);
    services.putPicture(220, 10, picture("machine").words, PutMode::Copy);
    machine_again = test_support::screenPixels(host);
  });
  ASSERT_EQ(machine.size(), 320u * 200u);
  Rect changed{320, 200, -1, -1};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (machine[y * 320 + x] == beam[y * 320 + x]) continue;
      changed = {std::min(changed.x0, x), std::min(changed.y0, y), std::max(changed.x1, x), std::max(changed.y1, y)};
    }
  }
  EXPECT_EQ(changed.x0, 251);
  EXPECT_EQ(changed.x1, 269);
  EXPECT_EQ(changed.y0, 30);
  EXPECT_EQ(changed.y1, 32);
  EXPECT_EQ(machine_again, machine);
}

}  // namespace
}  // namespace playden
