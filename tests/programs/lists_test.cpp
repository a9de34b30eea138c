// The lists of programs written for people, held to the program table: the closing notice, the
// menu's manual page and the README name exactly the menu's letters that start a program of the
// package, and every program has its two manual pages, a place in the menu's manual page and its
// name in the README.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "programs/program_table.h"
#include "services/host/headless_host.h"
#include "tests/support/menu.h"

namespace playden {
namespace {

const std::string kSource = PLAYDEN_SOURCE_DIR;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The letters of the menu whose command is a program of the package.
std::set<char> lettersWithAProgram() {
  std::set<char> letters;
  for (const test_support::MenuEntry& entry : test_support::menuEntries()) {
    if (findProgram(entry.program()) != nullptr) letters.insert(entry.letter);
  }
  return letters;
}

// Every letter named by the lines that match `pattern`, whose first group holds the letters.
std::set<char> lettersNamed(const std::vector<std::string>& text, const std::regex& pattern) {
  std::set<char> letters;
  for (const std::string& line : text) {
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) continue;
    for (char c : match[1].str()) {
      if (c >= 'A' && c <= 'Z') letters.insert(c);
    }
  }
  return letters;
}

// The page a manual page stands for: itself, or the one its ".so man6/NAME.6" line names.
std::string manPageShown(const std::string& name) {
  const std::string text = readFile(kSource + "/man/" + name + ".6");
  std::smatch match;
  if (std::regex_search(text, match, std::regex("^\\.so man6/([^.]+)\\.6"))) return match[1];
  return name;
}

TEST(ProgramLists, TheMenusLettersWithAProgramAreTheOnesTheNoticeTheManPageAndTheReadmeName) {
  const std::set<char> expected = lettersWithAProgram();
  ASSERT_FALSE(expected.empty());

  // The closing notice, as the launcher shows it: "     G H I J    Word reading: ...".
  HeadlessHost host;
  host.keyWhenWaiting('+');
  host.run(*findProgram("PLAYDEN"));
  ASSERT_TRUE(host.screenHas("press a key when ready"));
  std::vector<std::string> notice;
  for (int row = 2; row <= 22; ++row) notice.push_back(host.rowText(row).substr(2));
  EXPECT_EQ(lettersNamed(notice, std::regex("^ {5}([A-Z](?: [A-Z])*) {2,}\\S")), expected) << "the closing notice";

  // man/playden.6: ".TP", then ".B G H I J" and what they start.
  const std::vector<std::string> man = lines(readFile(kSource + "/man/playden.6"));
  EXPECT_EQ(lettersNamed(man, std::regex("^\\.B ([A-Z](?: [A-Z])*)$")), expected) << "man/playden.6";

  // README.md: "- G, H, I, J: the word-reading drill ...".
  const std::vector<std::string> readme = lines(readFile(kSource + "/README.md"));
  EXPECT_EQ(lettersNamed(readme, std::regex("^- ([A-Z](?:, [A-Z])*):")), expected) << "README.md";

  // The browser page's help line: "Press a letter to play: G to J read words, K to N ...": a
  // letter, or a range of them, and then what it does.
  const std::string page = readFile(kSource + "/web/index.html");
  const std::size_t help = page.find("Press a letter to play:");
  ASSERT_NE(help, std::string::npos);
  const std::string help_line = page.substr(help, page.find("</p>", help) - help);
  std::set<char> on_the_page;
  const std::regex letters("(?:^|[\\s:,;])([A-Z])(?: to ([A-Z]))?(?= [a-z])");
  for (auto it = std::sregex_iterator(help_line.begin(), help_line.end(), letters); it != std::sregex_iterator();
       ++it) {
    const char last = (*it)[2].matched ? (*it)[2].str()[0] : (*it)[1].str()[0];
    for (char c = (*it)[1].str()[0]; c <= last; ++c) on_the_page.insert(c);
  }
  EXPECT_EQ(on_the_page, expected) << "web/index.html's help line";
}

// The manual page of each private program (installed where only the launcher looks, so it has
// no page under its own name): "Q1" -> "playden-letters".
std::map<std::string, std::string> privatePages() {
  std::map<std::string, std::string> pages;
  std::istringstream items(PLAYDEN_PRIVATE_PAGES);
  for (std::string item; std::getline(items, item, ',');) {
    pages[item.substr(0, item.find('='))] = item.substr(item.find('=') + 1);
  }
  return pages;
}

TEST(ProgramLists, EveryProgramHasItsManualPagesAndIsNamedInTheMenusPageAndTheReadme) {
  const std::string menu_page = readFile(kSource + "/man/playden.6");
  const std::string readme = readFile(kSource + "/README.md");
  const std::map<std::string, std::string> private_pages = privatePages();
  for (const ProgramEntry* program : programTable()) {
    const std::string name = program->name;
    const auto private_page = private_pages.find(name);
    const std::vector<std::string> pages = private_page != private_pages.end()
                                               ? std::vector<std::string>{private_page->second}
                                               : std::vector<std::string>{name, lower(name)};
    for (const std::string& page : pages) {
      EXPECT_TRUE(std::ifstream(kSource + "/man/" + page + ".6").good()) << "no man/" << page << ".6";
    }
    EXPECT_NE(readme.find("`" + name), std::string::npos) << "README.md does not name " << name;
    const std::string shown = manPageShown(pages.back());
    if (shown == "playden") continue;  // the menu's own page
    EXPECT_NE(menu_page.find(".BR " + shown + " (6)"), std::string::npos)
        << "man/playden.6 does not point to " << shown << "(6), the page of " << name;
  }
}

}  // namespace
}  // namespace playden
