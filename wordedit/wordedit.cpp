#include "wordedit/wordedit.h"

#include <algorithm>

#include "services/charset.h"

namespace playden {

// The game's own name (for what it shows) is the word file's: TILEHUNT reads TILE1.WRD.
const std::array<WordEditEdition, 2> kWordEditEditions = {{
    {"TILEEDIT", "TILEHUNT", "word boxes", "TILE", 20, 11, true, 0},
    {"SAILEDIT", "SAILREAD", "word reading", "SAIL", 26, 32, false, 4},
}};

namespace {
// Colours of the 40-column screen: the package's cyan, magenta and white on blue.
constexpr int kColumns = 40;
constexpr int kBackground = 1, kBorder = 1;
constexpr int kTextColour = 11, kTitleColour = 15, kStatusColour = 13, kHelpColour = 3;
constexpr int kMarkedColour = 1, kMarkedBackground = 3;  // the current slot, and the cursor

// Where things stand.
constexpr int kTitleRow = 1, kFileRow = 2;
constexpr int kFirstSlotRow = 4;
constexpr int kSlotColumns[2] = {2, 22};
constexpr int kSlotWordCells = 16;                  // a longer word ends in kMoreMark
constexpr char kMoreMark = static_cast<char>(175);  // »
constexpr int kEditRow = 18, kEditColumn = 2;
constexpr int kStatusRow = 20, kStatusCells = 2 * kColumns;  // two rows, never a third
constexpr int kHelpRow = 23;
constexpr int kAskRow = 12;

// Keys of the editor, besides the arrows, Home, End, Enter, Esc and Backspace of services/keys.h.
constexpr uint16_t kF2 = kExtendedKey | 60, kF3 = kExtendedKey | 61;
constexpr uint16_t kDelete = kExtendedKey | 83;
constexpr uint16_t kCtrlS = 19;
constexpr uint16_t kQuote = '"';
constexpr uint16_t kFirstCharacter = ' ', kLastCharacter = 255;

// The slot's number right-aligned in two cells, and what follows it.
std::string slotNumber(int slot, std::string_view after) {
  std::string number = slot + 1 < 10 ? " " : "";
  number += std::to_string(slot + 1);
  number += after;
  return number;
}

// The part of an error's detail from the file's own name on (it names no folder).
std::string withoutFolder(const std::string& detail) {
  const std::size_t slash = detail.rfind('/');
  return slash == std::string::npos ? detail : detail.substr(slash + 1);
}

bool isBlankOnly(const std::string& word) { return word.find_first_not_of(" \t") == std::string::npos; }
}  // namespace

// --- Start-up ---------------------------------------------------------------------------------

void WordEdit::run() {
  sv_.textScreen(kColumns, kTextColour, kBackground, kBorder);
  loadSamples();
  level_ = askLevel();
  if (level_ == 0) {
    sv_.clearScreen();
    sv_.end();
  }
  load();
  drawScreen();
  say(opening_message_);
  for (;;) {
    const uint16_t key = sv_.waitKey();
    if (editing_) {
      edit(key);
    } else if (key == keys::kEsc) {
      if (mayLeave()) break;
    } else {
      browse(key);
    }
  }
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.clearScreen();
  sv_.end();
}

void WordEdit::loadSamples() {
  for (std::size_t list = 0; list < samples_.size(); ++list) {
    const int words = list < 4 ? kWordEditEditions[0].words : kWordEditEditions[1].words;
    for (int i = 0; i < words; ++i) samples_[list].push_back(sv_.dataText());
  }
}

int WordEdit::askLevel() {
  // A level on the command line is taken as the games take theirs; none, or one that is not 1 to
  // 4, is asked for.
  int level = 0;
  try {
    if (!sv_.commandTail().empty()) level = Services::realToInteger(Services::textToNumber(sv_.commandTail()));
  } catch (const RunError&) {
    level = 0;
  }
  if (level >= 1 && level <= kLevels) return level;
  sv_.setTextColours(kTitleColour, kBackground, kBorder);
  sv_.cursor(kTitleRow, 1);
  sv_.printText(std::string(edition_.program) + "  the " + std::string(edition_.game) + " lists", false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.cursor(kAskRow, 1);
  sv_.printText("  Which level's list, 1 to 4?  (Esc: none)", false);
  for (;;) {
    const uint16_t key = sv_.waitKey();
    if (key >= '1' && key <= '0' + kLevels) return key - '0';
    if (key == keys::kEsc) return 0;
  }
}

std::string WordEdit::fileName() const { return std::string(edition_.file_stem) + std::to_string(level_) + ".WRD"; }

void WordEdit::load() {
  const std::string name = fileName();
  words_.assign(static_cast<std::size_t>(edition_.words), "");
  if (!sv_.wordFileExists(name)) {
    is_new_ = true;
    opening_message_ = name + " is new. F3 puts in the sample list.";
    return;
  }
  std::vector<std::string> items;
  try {
    TextFile file = sv_.openTextFile(name);
    if (file.cutAtSizeLimit()) {
      cannot_use_ = name + " is too large for a word file.";
    } else {
      while (file.hasMoreItems()) items.push_back(file.nextItem());
    }
  } catch (const RunError& error) {
    cannot_use_ = withoutFolder(error.detail()) + ".";
  }
  if (!cannot_use_.empty()) {
    opening_message_ = cannot_use_ + "  Nothing will be written.";
    return;
  }
  const auto count = static_cast<std::size_t>(edition_.words);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i < count) {
      words_[i] = items[i];
    } else {
      beyond_.push_back(items[i]);
    }
  }
  if (items.size() < count) {
    opening_message_ = "The list has " + std::to_string(items.size()) + " words; " +
                       std::string(edition_.game_program) + " needs " + std::to_string(count) + ".";
  } else if (!beyond_.empty()) {
    opening_message_ = "The words after the " + std::to_string(count) + "th are kept, but the game does not use them.";
  }
}

// --- The screen -------------------------------------------------------------------------------

int WordEdit::rowsPerColumn() const { return (edition_.words + 1) / 2; }

void WordEdit::drawScreen() {
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.clearScreen();
  sv_.setTextColours(kTitleColour, kBackground, kBorder);
  sv_.cursor(kTitleRow, 1);
  sv_.printText(std::string(edition_.program) + "  " + std::string(edition_.game) + ", level " + std::to_string(level_),
                false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.cursor(kFileRow, 1);
  sv_.printText("File " + fileName() + (is_new_ ? " (new)" : ""), false);
  for (int slot = 0; slot < edition_.words; ++slot) drawSlot(slot);
  drawEditLine();
  drawHelp();
}

void WordEdit::drawSlot(int slot) {
  const std::string& word = words_[static_cast<std::size_t>(slot)];
  std::string shown = word.empty() ? "(empty)" : word;
  if (static_cast<int>(shown.size()) > kSlotWordCells) {
    shown.resize(kSlotWordCells - 1);
    shown += kMoreMark;
  }
  shown.resize(kSlotWordCells, ' ');
  const int rows = rowsPerColumn();
  sv_.cursor(kFirstSlotRow + slot % rows, kSlotColumns[slot / rows]);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.printText(slotNumber(slot, " "), false);
  if (slot == current_) sv_.setTextColours(kMarkedColour, kMarkedBackground, kBorder);
  sv_.printText(shown, false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
}

void WordEdit::drawEditLine() {
  // The current slot's whole word, and while it is edited, the cursor on it.
  const std::string& word = words_[static_cast<std::size_t>(current_)];
  clearRows(kEditRow, kEditRow);
  sv_.cursor(kEditRow, kEditColumn);
  sv_.printText(slotNumber(current_, ": "), false);
  if (!editing_) {
    sv_.printText(word, false);
    return;
  }
  for (std::size_t i = 0; i <= word.size(); ++i) {
    if (i == cursor_) sv_.setTextColours(kMarkedColour, kMarkedBackground, kBorder);
    sv_.printText(i < word.size() ? word.substr(i, 1) : " ", false);
    sv_.setTextColours(kTextColour, kBackground, kBorder);
  }
}

void WordEdit::clearRows(int first, int last) {
  for (int row = first; row <= last; ++row) {
    sv_.cursor(row, 1);
    sv_.printText(std::string(kColumns, ' '), false);  // the whole row: the cursor waits at its end
  }
}

void WordEdit::drawHelp() {
  sv_.setTextColours(kHelpColour, kBackground, kBorder);
  clearRows(kHelpRow, kHelpRow + 1);
  sv_.cursor(kHelpRow, 2);
  sv_.printText(editing_ ? "Enter keeps the word, Esc undoes it" : "Arrows move, Enter or typing edits", false);
  sv_.cursor(kHelpRow + 1, 2);
  sv_.printText(editing_ ? "Left Right Home End Backspace Del" : "F2 saves, Esc leaves", false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
}

void WordEdit::say(std::string_view message) {
  sv_.setTextColours(kStatusColour, kBackground, kBorder);
  clearRows(kStatusRow, kStatusRow + 1);
  // Two rows, broken at a blank where the first is full.
  std::string_view rest = message.substr(0, kStatusCells);
  for (int row = kStatusRow; row <= kStatusRow + 1 && !rest.empty(); ++row) {
    std::size_t cut = rest.size();
    if (cut > static_cast<std::size_t>(kColumns) && row == kStatusRow) {
      const std::size_t blank = rest.rfind(' ', kColumns);
      cut = blank == std::string_view::npos || blank == 0 ? kColumns : blank;
    }
    sv_.cursor(row, 1);
    sv_.printText(rest.substr(0, std::min<std::size_t>(cut, kColumns)), false);
    rest.remove_prefix(std::min(rest.size(), cut));
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  sv_.setTextColours(kTextColour, kBackground, kBorder);
}

// --- Keys -------------------------------------------------------------------------------------

void WordEdit::browse(uint16_t key) {
  const int rows = rowsPerColumn();
  if (key == keys::kUp) {
    moveTo(current_ - 1);
  } else if (key == keys::kDown) {
    moveTo(current_ + 1);
  } else if (key == keys::kLeft) {
    moveTo(current_ - rows);
  } else if (key == keys::kRight) {
    moveTo(current_ + rows);
  } else if (key == keys::kHome) {
    moveTo(0);
  } else if (key == keys::kEnd) {
    moveTo(edition_.words - 1);
  } else if (key == keys::kEnter) {
    startEditing(true);
  } else if (key == kF2 || key == kCtrlS) {
    save();
  } else if (key == kF3 && is_new_) {
    words_ = samples_[static_cast<std::size_t>(edition_.samples_first + level_ - 1)];
    changed_ = true;
    drawScreen();
    say("The sample list is in. F2 saves it.");
  } else if (key >= kFirstCharacter && key <= kLastCharacter) {
    startEditing(false);  // typing starts the slot afresh
    edit(key);
  }
}

void WordEdit::startEditing(bool keep_word) {
  if (!cannot_use_.empty()) {
    say(cannot_use_ + "  Nothing will be written.");
    return;
  }
  editing_ = true;
  std::string& word = words_[static_cast<std::size_t>(current_)];
  before_edit_ = word;
  if (!keep_word) word.clear();
  cursor_ = word.size();
  say("");
  drawEditLine();
  drawHelp();
}

void WordEdit::stopEditing(bool keep) {
  std::string& word = words_[static_cast<std::size_t>(current_)];
  if (!keep) word = before_edit_;
  if (word != before_edit_) changed_ = true;
  editing_ = false;
  drawSlot(current_);
  drawEditLine();
  drawHelp();
}

void WordEdit::edit(uint16_t key) {
  std::string& word = words_[static_cast<std::size_t>(current_)];
  if (key == keys::kEnter) {
    stopEditing(true);
    moveTo(current_ + 1 < edition_.words ? current_ + 1 : current_);
    return;
  }
  if (key == keys::kEsc) return stopEditing(false);
  if (key == kF2 || key == kCtrlS) {
    stopEditing(true);
    save();
    return;
  }
  if (key == keys::kBackspace) {
    if (cursor_ > 0) word.erase(--cursor_, 1);
  } else if (key == kDelete) {
    if (cursor_ < word.size()) word.erase(cursor_, 1);
  } else if (key == keys::kLeft) {
    if (cursor_ > 0) --cursor_;
  } else if (key == keys::kRight) {
    if (cursor_ < word.size()) ++cursor_;
  } else if (key == keys::kHome) {
    cursor_ = 0;
  } else if (key == keys::kEnd) {
    cursor_ = word.size();
  } else if (key == kQuote || key < kFirstCharacter || key > kLastCharacter) {
    // A quote could not always be written back (quotes enclose items); control and function keys
    // type nothing the game shows.
    say(key == kQuote ? "A word cannot hold a \" mark." : "That key types nothing the game can show.");
    return;
  } else if (static_cast<int>(word.size()) >= edition_.longest) {
    say(std::string(edition_.game_program) + " shows " + std::to_string(edition_.longest) +
        " letters of a word at most.");
    return;
  } else {
    word.insert(cursor_++, 1, static_cast<char>(key));
  }
  say("");
  drawSlot(current_);
  drawEditLine();
}

void WordEdit::moveTo(int slot) {
  if (slot < 0 || slot >= edition_.words || slot == current_) return;
  const int before = current_;
  current_ = slot;
  drawSlot(before);
  drawSlot(current_);
  drawEditLine();
}

bool WordEdit::mayLeave() {
  if (!changed_) return true;
  say("Save changes? (Y/N)");
  for (;;) {
    const uint16_t key = sv_.waitKey();
    if (key == 'y' || key == 'Y') return save();
    if (key == 'n' || key == 'N') return true;
    if (key == keys::kEsc) {
      say("");
      return false;
    }
  }
}

// --- Saving -----------------------------------------------------------------------------------

std::string WordEdit::saveFault() const {
  const auto count = words_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (isBlankOnly(words_[i])) return "Slot " + std::to_string(i + 1) + " is empty: every slot needs a word.";
    if (static_cast<int>(words_[i].size()) > edition_.longest) {
      return "Word " + std::to_string(i + 1) + " is too long: " + std::string(edition_.game_program) + " shows " +
             std::to_string(edition_.longest) + " letters at most.";
    }
    if (!TextFile::canEncode(words_[i])) return "Word " + std::to_string(i + 1) + " cannot be written.";
  }
  if (edition_.distinct) {
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t j = i + 1; j < count; ++j) {
        if (words_[i] == words_[j]) {
          return "Slots " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                 " hold the same word: no child could tell the boxes apart.";
        }
      }
    }
  }
  return "";
}

bool WordEdit::save() {
  if (!cannot_use_.empty()) {
    say(cannot_use_ + "  Nothing will be written.");
    return false;
  }
  if (const std::string fault = saveFault(); !fault.empty()) {
    say(fault);
    return false;
  }
  if (!changed_) {
    say("No changes to save.");
    return true;
  }
  std::vector<std::string> items = words_;
  items.insert(items.end(), beyond_.begin(), beyond_.end());
  try {
    sv_.saveTextFile(fileName(), items);
  } catch (const RunError& error) {
    say("Not saved: " + withoutFolder(error.detail()) + ".");
    return false;
  }
  say(is_new_ ? "Saved " + fileName() + "."
              : "Saved. The old list is in " + std::string(edition_.file_stem) + std::to_string(level_) + ".BAK.");
  changed_ = false;
  is_new_ = false;
  return true;
}

namespace {
template <int Edition>
void editEdition(Services& services) {
  WordEdit(services, kWordEditEditions[Edition - 1]).run();
}
}  // namespace

const std::array<ProgramEntry, 2> kWordEditPrograms = {{
    {"TILEEDIT",
     "usage: TILEEDIT [LEVEL]\n"
     "  The word-boxes lists' editor: makes and changes TILE1.WRD to TILE4.WRD in the current\n"
     "  folder, 20 words of at most 11 letters, all different. Without LEVEL it asks for one.\n"
     "  Arrows move, Enter or typing edits a word, F2 saves, Esc leaves.\n",
     wordeditData, editEdition<1>},
    {"SAILEDIT",
     "usage: SAILEDIT [LEVEL]\n"
     "  The reading lists' editor: makes and changes SAIL1.WRD to SAIL4.WRD in the current folder,\n"
     "  26 words of at most 32 letters. Without LEVEL it asks for one.\n"
     "  Arrows move, Enter or typing edits a word, F2 saves, Esc leaves.\n",
     wordeditData, editEdition<2>},
}};

}  // namespace playden
