/*
 * Reads the launcher's table file once and keeps its last 26 text entries as the commands of
 * letters A to Z, so tests can look up a letter in either case or find the first letter whose
 * program is unknown.
 */
#include "tests/support/menu.h"

#include <stdexcept>

#include "tools/table_file.h"

namespace playden::test_support {

namespace {
constexpr int kLetters = 26;

std::vector<MenuEntry> readMenu() {
  tables::TableFile table;
  std::string error;
  if (!tables::readTableFile(PLAYDEN_LAUNCHER_TABLES, table, error)) throw std::runtime_error(error);
  std::vector<std::string> texts;
  for (const tables::Entry& entry : table.entries) {
    if (entry.kind == tables::Entry::Kind::Text) texts.push_back(entry.text);
  }
  // The upper-case letters, the lower-case letters, then the command lines in the same order.
  if (texts.size() != 3 * kLetters) throw std::runtime_error("the launcher's table holds no menu of 26 letters");
  std::vector<MenuEntry> menu;
  for (int i = 0; i < kLetters; ++i) {
    // Only the last third of the texts is used: letter C (i = 2) gets texts[54].
    menu.push_back({static_cast<char>('A' + i), texts[2 * kLetters + i]});
  }
  return menu;
}
}  // namespace

const std::vector<MenuEntry>& menuEntries() {
  // Built on the first call and shared after it; if readMenu throws, the next call tries again.
  static const std::vector<MenuEntry> menu = readMenu();
  return menu;
}

const MenuEntry& menuEntry(char letter) {
  // Lower case is tested first, so 'c' and 'C' both give 2, while anything below 'A', between 'Z'
  // and 'a', or past 'z' falls outside 0 to 25.
  const int index = (letter >= 'a' ? letter - 'a' : letter - 'A');
  if (index < 0 || index >= kLetters) throw std::out_of_range("no menu letter " + std::string(1, letter));
  return menuEntries()[static_cast<std::size_t>(index)];
}

std::optional<MenuEntry> freeMenuEntry(const std::function<bool(std::string_view)>& is_program) {
  for (const MenuEntry& entry : menuEntries()) {
    if (!is_program(entry.program())) return entry;
  }
  return std::nullopt;
}

}  // namespace playden::test_support
