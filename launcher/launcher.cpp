#include "launcher/launcher.h"

#include <string_view>
#include <vector>

#include "playden_version.h"
#include "services/charset.h"

namespace playden {

namespace {
// The closing notice's words, inside its frame (each at most 68 characters).
constexpr std::string_view kClosingWords[] = {
    "",
    "                P L A Y D E N   -   learning games at home",
    "",
    "  Thank you for playing!  Each letter on the menu starts a game:",
    "     A B C D E F  Letters: find and press letters, spell words.",
    "     G H I J    Word reading: read words and earn pictures.",
    "     K L M N    Word boxes: find the word behind a numbered box.",
    "     O P Q R    Parcel post: count pellets and beam a parcel.",
    "     S T U V    Counting: how many, add them up, take away.",
    "     W          Alphabet caterpillar: type A to Z, meet a butterfly.",
    "     X          Letter race: beat the blue car to the flag.",
    "     Y          Scales: which side of the balance is heavier?",
    "     Z          Frogs in the pond: how many are still sitting?",
    "",
    "  The word games read their words from TILE1.WRD to TILE4.WRD and",
    "  SAIL1.WRD to SAIL4.WRD in the current folder; make new ones with",
    "  a word-list editor.  A game ends with '+' or Esc (word reading:",
    "  Esc or '@') while it waits for an answer.",
    "",
    "  Have fun, and come back soon!",
    "",
};
constexpr int kFrameInside = 68;

// The menu: the title picture, the name over it, the letters in two rows centred under it, the
// quit line, and the banner on the top row.
constexpr int kTitleX = 80, kTitleY = 30;
constexpr int kNameRow = 3, kNameColumn = 15;
constexpr int kFirstLettersRow = 18, kSecondLettersRow = 20;
constexpr int kQuitRow = 22, kQuitColumn = 12;
constexpr int kBannerRow = 1;
constexpr int kCentreColumn = 21;  // a line of n characters starts n / 2 left of it
// A child runs on the 40-column text screen, cyan on blue; the closing notice is grey on black,
// 80 columns, its version line on row 24.
constexpr int kChildColumns = 40, kChildForeground = 3, kChildBackground = 1, kChildBorder = 1;
constexpr int kNoticeColumns = 80, kNoticeForeground = 7, kNoticeBackground = 0, kNoticeBorder = 0;
constexpr int kVersionRow = 24;
static_assert(std::size(kClosingWords) == 21, "the notice is 23 lines with its frame");
static_assert(
    [] {
      for (std::string_view words : kClosingWords) {
        if (words.size() > kFrameInside) return false;
      }
      return true;
    }(),
    "every line fits inside the frame");
}  // namespace

void Launcher::run() {
  startUp();
  drawMenu();
  keyLoop();
  closingScreen();
}

void Launcher::startUp() {
  sv_.clearScreen();
  sv_.dataPicture(art_.title);
  for (auto& letter : upper_letter_) letter = sv_.dataText();
  for (auto& letter : lower_letter_) letter = sv_.dataText();
  for (auto& command : command_line_) command = sv_.dataText();
}

void Launcher::drawMenu() {
  sv_.forceGraphicsMode();
  sv_.graphicsScreen();
  sv_.setColours(1, 1);
  sv_.clearScreen();
  sv_.putPicture(kTitleX, kTitleY, art_.title, PutMode::Xor);
  sv_.cursor(kNameRow, kNameColumn);
  sv_.printText(" P L A Y D E N");

  const int half = Services::realToInteger(kEntryCount * 0.5);
  const int start_column = kCentreColumn - half;
  sv_.cursor(kFirstLettersRow, start_column);
  for (int n = 1; n <= half; ++n) sv_.printText(upper_letter_[n - 1] + " ", false);
  sv_.cursor(kSecondLettersRow, start_column);
  for (int n = half + 1; n <= kEntryCount; ++n) sv_.printText(upper_letter_[n - 1] + " ", false);
  // A tap on a letter (or a click) starts its activity, as its key does; a letter and the blank
  // after it are its place. The key row offers the letters and the quit keys.
  std::vector<uint16_t> offered;
  for (int n = 1; n <= kEntryCount; ++n) {
    const auto key = static_cast<uint16_t>(static_cast<uint8_t>(upper_letter_[n - 1][0]));
    const int row = n <= half ? kFirstLettersRow : kSecondLettersRow;
    sv_.touchCells(row, start_column + 2 * ((n - 1) % half), 2, key);
    offered.push_back(key);
  }
  offered.push_back(keys::kPlus);
  offered.push_back(keys::kEsc);
  sv_.offerKeys(offered);
  sv_.cursor(kQuitRow, kQuitColumn);
  sv_.printText(" '+' or Esc to quit");

  // A banner wider than the screen would put the cursor left of column 1; its first 40
  // characters are shown instead, centred like any other.
  const std::string banner = sv_.commandTail().substr(0, kBannerWidth);
  const int banner_column = Services::realToInteger(kCentreColumn - static_cast<double>(banner.size()) * 0.5);
  sv_.cursor(kBannerRow, banner_column);
  sv_.printText(banner, false);
}

int Launcher::findEntry(uint16_t key) const {
  // The menu's letters are texts of the built-in data, one character each.
  const auto is = [key](const std::string& letter) {
    return letter.size() == 1 && static_cast<uint8_t>(letter[0]) == key;
  };
  for (int n = 1; n <= kEntryCount; ++n) {
    if (is(upper_letter_[n - 1]) || is(lower_letter_[n - 1])) return n;
  }
  return 0;
}

void Launcher::keyLoop() {
  for (;;) {
    const uint16_t key = sv_.readKey();
    if (key == keys::kPlus || key == keys::kEsc) return;
    if (const int entry = findEntry(key); entry != 0) {
      runEntry(entry);
      drawMenu();
    }
  }
}

void Launcher::printFrameLine(std::string_view left, std::string_view inside, std::string_view right) {
  // Appended piece by piece: prepending to a string (" " + line) makes g++ 12 at -O3 warn of an
  // overlapping copy that cannot happen.
  std::string line = pc(left);
  line += inside;
  line.resize(pc(left).size() + kFrameInside, ' ');
  line += pc(right);
  sv_.printText(line);
}

void Launcher::runEntry(int entry) {
  sv_.textScreen(kChildColumns, kChildForeground, kChildBackground, kChildBorder);
  sv_.runChild(command_line_[entry - 1]);
}

void Launcher::closingScreen() {
  sv_.clearScreen();
  sv_.textScreen(kNoticeColumns, kNoticeForeground, kNoticeBackground, kNoticeBorder);
  const std::string across(kFrameInside, pc("─")[0]);
  printFrameLine(" ┌", across, "┐");
  for (std::string_view words : kClosingWords) printFrameLine(" │", words, "│");
  printFrameLine(" └", across, "┘");
  sv_.cursor(kVersionRow, 1);
  sv_.printText(std::string(" Version ") + kVersion + "       .....   press a key when ready", false);
  sv_.touchAnywhere(keys::kSpace);
  sv_.offerKeys({keys::kSpace});
  sv_.waitKey();
  sv_.end();
}

const ProgramEntry kLauncherProgram = {
    "PLAYDEN",
    "usage: PLAYDEN [banner]\n"
    "  The menu of the package: press a letter to start an activity, '+' or Esc to quit.\n"
    "  Anything after the name is shown as a banner on the menu's top row.\n"
    "  Run it in the folder that holds the word files (TILE1.WRD ... SAIL4.WRD).\n",
    launcherData, [](Services& services) { Launcher(services).run(); }};

}  // namespace playden
