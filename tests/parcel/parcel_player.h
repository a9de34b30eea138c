// Helpers that run the parcel game on the headless host: its pictures and states as the program
// loads them, where the game waits for a key, the information lines, and whether the screen shows
// the game at rest (map, machine, no message, the parcel at home).
#pragma once

#include <string>
#include <vector>

#include "parcel/parcel.h"
#include "parcel/tables.h"
#include "services/host/headless_host.h"
#include "services/picture.h"
#include "tests/support/data_reader.h"
#include "tests/support/screen.h"

namespace playden::parcel_test {

struct State {
  std::string name;
  int x, y;
};

// The built-in data in the order the program reads it.
struct Tables {
  std::vector<int16_t> marker, map;
  std::vector<State> states;  // index 0 is state 1
  std::vector<int16_t> machine, beam, parcel, burst1, burst2;
};

inline Tables builtinTables() {
  test_support::DataReader data(parcelData());
  Tables t;
  t.marker = data.nextPicture();
  t.map = data.nextPicture();
  for (int i = 0; i < 48; ++i) {
    State s{data.nextText(), 0, 0};
    s.x = static_cast<int>(data.nextReal());
    s.y = static_cast<int>(data.nextReal());
    t.states.push_back(s);
  }
  t.machine = data.nextPicture();
  t.beam = data.nextPicture();
  t.parcel = data.nextPicture();
  t.burst1 = data.nextPicture();
  t.burst2 = data.nextPicture();
  return t;
}

inline int runParcel(HeadlessHost& host, int edition) {
  return host.run(parcelData(),
                  [edition](Services& services) { Parcel(services, kParcelEditions[edition - 1]).run(); });
}

constexpr std::string_view kHelpLine = "Spacebar = power; 'G' = Go; '+' = quit";
constexpr std::string_view kChooserPrompt = "Press spacebar to change state";
constexpr int kMachineX = 220, kMachineY = 10, kParcelX = 248, kHomeY = 130;

// Where the game waits for a key.
enum class Place { Title, Chooser, MainLoop, Elsewhere };
inline Place placeOf(const HeadlessHost& host) {
  if (host.rowText(18) == "       Press any key to start!") return Place::Title;
  if (host.textAt(20, 2, static_cast<int>(kChooserPrompt.size())) == kChooserPrompt) return Place::Chooser;
  if (host.textAt(22, 2, static_cast<int>(kHelpLine.size())) == kHelpLine) return Place::MainLoop;
  return Place::Elsewhere;
}

// The destination's name and the powers as the information lines show them; -1 where a line does
// not read as it should.
struct InfoLines {
  std::string destination;
  int needed = -1, current = -1;
};
inline int numberAfter(const std::string& row, const std::string& label) {
  if (row.rfind(label, 0) != 0 || row.size() < label.size() + 2 || row[label.size()] != ' ') return -1;
  int value = 0;
  for (std::size_t i = label.size() + 1; i < row.size(); ++i) {
    if (row[i] < '0' || row[i] > '9') return -1;
    value = value * 10 + (row[i] - '0');
  }
  return value;
}
// A row's text left of the parcel's home (columns 1-31), trailing blanks removed.
inline std::string textBeforeParcel(const HeadlessHost& host, int row) {
  std::string text = host.textAt(row, 1, kParcelX / 8 - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
inline InfoLines infoLines(const HeadlessHost& host) {
  InfoLines info;
  const std::string destination = host.rowText(16);
  const std::string label = " Destination  : ";
  if (destination.rfind(label, 0) == 0) info.destination = destination.substr(label.size());
  info.needed = numberAfter(textBeforeParcel(host, 18), " Power needed : ");
  info.current = numberAfter(textBeforeParcel(host, 20), " Power current: ");
  return info;
}

// Whether the picture is on screen at (left, top), pixel for pixel.
inline bool showsPicture(const HeadlessHost& host, const std::vector<int16_t>& picture, int left, int top) {
  const int width = picture[0] / 2, height = picture[1];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (host.pixel(left + x, top + y) != pictureColour(picture, x, y)) return false;
  return true;
}

// The game between turns: the whole map, the machine, the parcel at home, no message, and nothing
// else drawn above the information lines. Empty when all holds, else what is wrong.
inline std::string restFault(const HeadlessHost& host, const Tables& tables) {
  if (!showsPicture(host, tables.map, 0, 0)) return "the map is not whole";
  if (!showsPicture(host, tables.machine, kMachineX, kMachineY)) return "the machine is not in its place";
  if (!showsPicture(host, tables.parcel, kParcelX, kHomeY)) return "the parcel is not at home";
  if (host.rowText(14) != "") return "a message is left: " + host.rowText(14);
  for (int y = 0; y < 120; ++y) {  // above the information lines, outside the three pictures
    for (int x = 0; x < 320; ++x) {
      const bool in_map = x < 160 && y < 100;
      const bool in_machine = x >= kMachineX && x < kMachineX + 64 && y >= kMachineY && y < kMachineY + 80;
      if (!in_map && !in_machine && host.pixel(x, y) != 0) {
        return "a stray pixel at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

// The outcome message while it shows on row 14, or "".
inline std::string outcomeShown(const HeadlessHost& host) {
  const std::string row = host.textAt(14, 17, 17);
  for (const std::string message : {"Yippee! Hooray!", "Oh No! Too Much!", "Oops! Not Enough!"}) {
    if (row.compare(0, message.size(), message) == 0) return message;
  }
  return "";
}

}  // namespace playden::parcel_test
