#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include "launcher/tables.h"
#include "playden_version.h"
#include "services/charset.h"
#include "services/host/headless_host.h"
#include "tests/support/menu.h"
#include "tests/support/screen.h"

namespace playden {
namespace {

int runLauncher(HeadlessHost& host) { return test_support::runProgram<Launcher>(host, launcherData()); }

TEST(Launcher, MenuShowsTitleLettersQuitLineOnBlue) {
  HeadlessHost host;
  runLauncher(host);  // stops when the menu waits for a key
  ASSERT_TRUE(host.stoppedWaitingForKey());
  const Console& c = host.console();
  EXPECT_EQ(c.mode, VideoMode::Graphics);
  EXPECT_EQ(c.gfx_background, 1);
  EXPECT_EQ(c.gfx_palette, 1);
  EXPECT_EQ(host.rowText(3), "               P L A Y D E N");
  EXPECT_EQ(host.rowText(18), "       A B C D E F G H I J K L M");
  EXPECT_EQ(host.rowText(20), "       N O P Q R S T U V W X Y Z");
  EXPECT_EQ(host.rowText(22), "            '+' or Esc to quit");
  EXPECT_EQ(host.rowText(1), "");
  // The title picture lies at x 80-239, y 30-129: its corner is background, the case magenta,
  // the label white with a cyan edge.
  EXPECT_EQ(host.pixel(80, 30), 0);
  EXPECT_EQ(host.pixel(80 + 20, 30 + 80), 3);
  EXPECT_EQ(host.pixel(80 + 80, 30 + 22), 2);
  EXPECT_EQ(host.pixel(80 + 8, 30 + 60), 1);
  EXPECT_EQ(host.pixel(79, 60), 0);
  EXPECT_EQ(host.pixel(240, 60), 0);
}

TEST(Launcher, BannerIsCentredOnTheTopRow) {
  const struct {
    std::string tail;
    int column;
    std::string shown;
  } cases[] = {
      {"Good day!!", 16, "Good day!!"},  // 10 characters: 21 - 5
      {"Hello Sam", 16, "Hello Sam"},    // 9 characters: 16.5, halves to even
      {"   Ann", 20, "Ann"},             // leading blanks are not part of the tail; 19.5 halves to even
      {std::string(40, 'x'), 1, std::string(40, 'x')},
      {std::string(41, 'y'), 1, std::string(40, 'y')},  // too wide: its first 40 characters
      {std::string(60, 'z'), 1, std::string(40, 'z')},
      {std::string(1000, 'w'), 1, std::string(40, 'w')},
      // Control characters are shown as the PC's glyphs for them, and move nothing.
      {"a\tb\x01"
       "c\rd",
       18,
       "a\tb\x01"
       "c\rd"},  // 7 characters: 17.5, halves to even
      // A banner typed as text that is not UTF-8 arrives as its bytes, each a PC character.
      {"caf\x82", 19, "caf\x82"},
  };
  for (const auto& c : cases) {
    HeadlessHost host(c.tail);
    runLauncher(host);
    ASSERT_TRUE(host.stoppedWaitingForKey()) << c.tail;
    EXPECT_EQ(host.rowText(1), std::string(c.column - 1, ' ') + c.shown) << c.tail;
  }
}

TEST(Launcher, LettersRunTheirEntryAndTheMenuComesBack) {
  // Each letter, in either case, runs the command line its row of the menu's table gives.
  const auto commandsOf = [](const std::string& letters) {
    std::vector<std::string> commands;
    for (char letter : letters) commands.push_back(test_support::menuEntry(letter).command);
    return commands;
  };
  const struct {
    std::string keys;
    std::vector<std::string> commands;
  } cases[] = {
      {"gG", commandsOf("gG")},
      {"nN", commandsOf("nN")},
      {"kaTvZo", commandsOf("kaTvZo")},
      {"19 \r", {}},  // digits, blank and Enter do nothing
  };
  for (const auto& c : cases) {
    HeadlessHost host;
    std::vector<VideoMode> child_modes;
    host.child_runner = [&](const std::string&) {
      child_modes.push_back(host.console().mode);
      EXPECT_EQ(host.console().text_foreground, 3);
      EXPECT_EQ(host.console().text_background, 1);
      EXPECT_EQ(host.console().text_border, 1);
      host.console().mode = VideoMode::Text80;  // a child may leave any mode behind
      return 0;
    };
    host.keysWhenWaiting(c.keys);
    host.keyWhenWaiting(keys::kUp);
    runLauncher(host);
    EXPECT_EQ(host.childCommands(), c.commands) << c.keys;
    for (VideoMode mode : child_modes) EXPECT_EQ(mode, VideoMode::Text40);
    EXPECT_EQ(host.console().mode, VideoMode::Graphics);
    EXPECT_EQ(host.rowText(3), "               P L A Y D E N");
  }
}

TEST(Launcher, QuitKeysShowTheClosingNoticeAndAnyKeyEnds) {
  for (uint16_t quit : {uint16_t{'+'}, keys::kEsc}) {
    for (uint16_t last : {uint16_t{'x'}, keys::kDown}) {
      HeadlessHost host;
      host.keyWhenWaiting(quit);
      runLauncher(host);
      ASSERT_TRUE(host.stoppedWaitingForKey());
      EXPECT_EQ(host.console().mode, VideoMode::Text80);
      const std::string top = host.rowText(1);
      ASSERT_EQ(top.size(), 71u);
      EXPECT_EQ(top, pc(" ┌") + std::string(68, pc("─")[0]) + pc("┐"));
      for (int row = 2; row <= 22; ++row) {
        const std::string line = host.textAt(row, 1, 71);
        EXPECT_EQ(line.substr(0, 2), pc(" │")) << row;
        EXPECT_EQ(line.substr(70, 1), pc("│")) << row;
      }
      EXPECT_EQ(host.rowText(23), pc(" └") + std::string(68, pc("─")[0]) + pc("┘"));
      EXPECT_EQ(host.rowText(24), std::string(" Version ") + kVersion + "       .....   press a key when ready");

      HeadlessHost again;
      again.keyWhenWaiting(quit);
      again.keyWhenWaiting(last);
      EXPECT_EQ(runLauncher(again), 0);
      EXPECT_FALSE(again.stoppedWaitingForKey());
      EXPECT_EQ(again.rowText(24), std::string(" Version ") + kVersion + "       .....   press a key when ready");
    }
  }
}

}  // namespace
}  // namespace playden
