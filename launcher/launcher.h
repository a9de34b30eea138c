// PLAYDEN, the launcher menu: a title picture and the letters A to Z, each of which runs one
// activity of the package as a child program; "+" or Esc leaves through a closing notice.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/tables.h"
#include "services/services.h"

namespace playden {

class Launcher {
 public:
  explicit Launcher(Services& services) : sv_(services) {}
  void run();

 private:
  static constexpr int16_t kEntryCount = 26;
  static constexpr int kBannerWidth = 40;

  void startUp();
  void drawMenu();
  void keyLoop();
  // The entry (1-26) whose upper- or lower-case letter is `key`, or 0.
  int findEntry(uint16_t key) const;
  void runEntry(int entry);
  void closingScreen();
  // One line of the closing notice's frame: its left part (a blank and the edge), the inside
  // padded to the frame's width, the right edge.
  void printFrameLine(std::string_view left, std::string_view inside, std::string_view right);

  Services& sv_;
  launcher_art::Pictures art_;  // the title
  std::array<std::string, kEntryCount> upper_letter_, lower_letter_, command_line_;
};

// This program's row of the program table (programs/program_table.h).
extern const ProgramEntry kLauncherProgram;

}  // namespace playden
