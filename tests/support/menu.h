// The launcher's menu as its table file lists it: each letter and the command line it runs. Tests
// that need a letter with no program behind it ask for one here instead of owning a letter, so a
// new program may take any letter of the menu.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace playden::test_support {

struct MenuEntry {
  char letter;          // 'A' to 'Z'
  std::string command;  // "TILEHUNT 1", as the launcher runs it

  // The command's first word: the program the command interpreter looks for.
  std::string program() const { return command.substr(0, command.find(' ')); }
};

// The 26 entries of launcher/tables.txt, A to Z.
const std::vector<MenuEntry>& menuEntries();

// The entry of a letter, in either case.
const MenuEntry& menuEntry(char letter);

// The first entry, A to Z, whose command names no program that `is_program` knows: a letter that
// makes the command interpreter complain. None when every letter has a program.
std::optional<MenuEntry> freeMenuEntry(const std::function<bool(std::string_view)>& is_program);

}  // namespace playden::test_support
