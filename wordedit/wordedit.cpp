#include "wordedit/wordedit.h"

#include <algorithm>

#include "services/charset.h"
#include "wordedit/samples.h"

namespace playden {

const std::array<WordEditEdition, 2> kWordEditEditions = {{
    {kTileLists, "word boxes"},
    {kSailLists, "word reading"},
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
constexpr int kSlotWordCells = 16;                         // a longer word ends in kMoreMark
constexpr char kMoreMark = static_cast<char>(175);         // »
constexpr char kUnshowableMark = static_cast<char>(0xF7);  // ≈: the file's word holds letters the game cannot show
constexpr int kEditRow = 18, kEditColumn = 2;
constexpr int kEditWordColumn = kEditColumn + 4;                // after "12: "
constexpr int kEditWordCells = kColumns - kEditWordColumn + 1;  // the rest of the row, never the next
constexpr int kStatusRow = 20, kStatusCells = 2 * kColumns;     // two rows, never a third
constexpr int kHelpRow = 23;
constexpr int kAskRow = 12;

// Keys of the editor, besides those services/keys.h names.
constexpr uint16_t kCtrlS = keys::ctrl('s');
constexpr uint16_t kQuote = '"';

// The keys that type a character into a word: the PC characters from the blank on, but for the
// house (127), which is Ctrl+Backspace.
bool typesCharacter(uint16_t key) { return key >= ' ' && key <= 255 && key != keys::kCtrlBackspace; }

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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The word as the game shows it in a box: without blanks at either end.
std::string_view shownWord(std::string_view word) {
  while (!word.empty() && isBlank(word.front())) word.remove_prefix(1);
  while (!word.empty() && isBlank(word.back())) word.remove_suffix(1);
  return word;
}

// "3", "3 and 7", "3, 7 and 9".
std::string numberList(const std::vector<int>& numbers) {
  std::string list;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) list += i + 1 == numbers.size() ? " and " : ", ";
    list += std::to_string(numbers[i]);
  }
  return list;
}
}  // namespace

// --- Start-up ---------------------------------------------------------------------------------

void WordEdit::run() {
  sv_.textScreen(kColumns, kTextColour, kBackground, kBorder);
  sv_.removeWordFileLeftovers();
  level_ = askLevel();
  if (level_ == 0) {
    sv_.clearScreen();
    sv_.end();
  }
  load();
  drawScreen();
  say(opening_message_);
  for (;;) {
    sv_.setUnsavedWork(hasUnsavedWork());
    offerTouchKeys();
    const uint16_t key = sv_.waitKey();
    if (key == keys::kClose) {
      // The window is closing: the word being typed is kept, and the list is asked about as for Esc.
      if (editing_) stopEditing(true);
      if (mayLeave()) {
        sv_.setUnsavedWork(false);
        sv_.endAll();
      }
    } else if (editing_) {
      edit(key);
    } else if (key == keys::kEsc) {
      if (mayLeave()) break;
    } else {
      browse(key);
    }
  }
  sv_.setUnsavedWork(false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.clearScreen();
  sv_.end();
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
  sv_.printText(std::string(edition_.lists.editor) + "  the " + std::string(edition_.game) + " lists", false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.cursor(kAskRow, 2);
  sv_.printText("Which level's list, 1 to 4? (Esc: none)", false);
  sv_.offerKeys({'1', '2', '3', '4', keys::kEsc});
  for (;;) {
    const uint16_t key = sv_.waitKey();
    if (key >= '1' && key <= '0' + kLevels) return key - '0';
    if (key == keys::kEsc || key == keys::kClose) return 0;  // nothing typed yet: nothing to lose
  }
}

std::string WordEdit::fileName() const { return wordListFile(edition_.lists, level_); }
std::string WordEdit::backupName() const { return playden::backupName(fileName()); }

std::vector<std::string> WordEdit::sampleWords() const {
  const std::string name = fileName();
  const auto samples = sampleLists();
  const auto sample = std::find_if(samples.begin(), samples.end(), [&](const SampleList& s) { return s.name == name; });
  std::vector<std::string> words;
  if (sample != samples.end()) {
    TextFile file = TextFile::fromBytes(sample->bytes);
    while (static_cast<int>(words.size()) < edition_.lists.words && file.hasMoreItems())
      words.push_back(file.nextItem());
  }
  words.resize(static_cast<std::size_t>(edition_.lists.words));  // a slot the sample lacks stays empty
  return words;
}

void WordEdit::load() {
  const std::string name = fileName();
  const auto count = static_cast<std::size_t>(edition_.lists.words);
  words_.assign(count, "");
  inexact_.assign(count, false);
  beyond_.clear();
  cannot_use_.clear();
  changed_ = false;
  refused_bytes_.reset();
  file_existed_ = sv_.wordFileExists(name);
  file_bytes_.clear();
  layout_ = TextFileLayout::fromBytes("");
  if (!file_existed_) {
    opening_message_ = name + " is new. F3 puts in the sample list.";
    return;
  }
  // A file that could never be saved is said so now, before anything is typed into it.
  cannot_use_ = sv_.wordFileWriteFault(name);
  if (cannot_use_.empty()) {
    try {
      file_bytes_ = sv_.wordFileBytes(name);
      if (file_bytes_.size() > TextFile::kMaxFileBytes) cannot_use_ = name + " is too large for a word file";
    } catch (const RunError& error) {
      cannot_use_ = withoutFolder(error.detail());
    }
  }
  if (!cannot_use_.empty()) {
    cannot_use_ += ".";
    opening_message_ = cannot_use_ + "  Nothing will be written.";
    return;
  }
  layout_ = TextFileLayout::fromBytes(file_bytes_);
  const auto& items = layout_.items();
  std::vector<int> unshowable;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i < count) {
      words_[i] = items[i].text;
      inexact_[i] = !items[i].exact;
      if (inexact_[i]) unshowable.push_back(static_cast<int>(i) + 1);
    } else {
      beyond_.push_back(items[i].text);
    }
  }
  if (!unshowable.empty()) {
    const bool one = unshowable.size() == 1;
    opening_message_ = (one ? "Slot " : "Slots ") + numberList(unshowable) + " (" + std::string(1, kUnshowableMark) +
                       (one ? ") holds" : ") hold") + " letters the game cannot show: kept unless retyped.";
  } else if (items.size() < count) {
    opening_message_ = "The list has " + std::to_string(items.size()) + " words; " + std::string(edition_.lists.game) +
                       " needs " + std::to_string(count) + ".";
  } else if (!beyond_.empty()) {
    opening_message_ = "The words after the " + std::to_string(count) + "th are kept, but the game does not use them.";
  } else if (!layout_.utf8()) {
    opening_message_ = name + " is not UTF-8 text: its letters are kept as they are.";
  } else {
    opening_message_.clear();
  }
}

// --- The screen -------------------------------------------------------------------------------

int WordEdit::rowsPerColumn() const { return (edition_.lists.words + 1) / 2; }

void WordEdit::drawScreen() {
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.clearScreen();
  sv_.setTextColours(kTitleColour, kBackground, kBorder);
  sv_.cursor(kTitleRow, 1);
  sv_.printText(
      std::string(edition_.lists.editor) + "  " + std::string(edition_.game) + ", level " + std::to_string(level_),
      false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
  sv_.cursor(kFileRow, 1);
  sv_.printText("File " + fileName() + (file_existed_ ? "" : " (new)"), false);
  for (int slot = 0; slot < edition_.lists.words; ++slot) drawSlot(slot);
  drawEditLine();
  drawHelp();
}

bool WordEdit::marked(int slot) const { return inexact_[static_cast<std::size_t>(slot)]; }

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
  sv_.printText(slotNumber(slot, marked(slot) ? std::string(1, kUnshowableMark) : " "), false);
  if (slot == current_) sv_.setTextColours(kMarkedColour, kMarkedBackground, kBorder);
  sv_.printText(shown, false);
  sv_.setTextColours(kTextColour, kBackground, kBorder);
}

void WordEdit::drawEditLine() {
  // The current slot's whole word, in its row alone: a word longer than the row shows the part
  // around the cursor while it is edited, and ends in kMoreMark otherwise.
  const std::string& word = words_[static_cast<std::size_t>(current_)];
  clearRows(kEditRow, kEditRow);
  sv_.cursor(kEditRow, kEditColumn);
  sv_.printText(slotNumber(current_, ": "), false);
  const auto cells = static_cast<std::size_t>(kEditWordCells);
  if (!editing_) {
    std::string shown = word;
    if (shown.size() > cells) {
      shown.resize(cells - 1);
      shown += kMoreMark;
    }
    sv_.printInRow(shown);
    return;
  }
  const std::size_t first = cursor_ < cells ? 0 : cursor_ - cells + 1;
  for (std::size_t i = first; i <= word.size() && i < first + cells; ++i) {
    if (i == cursor_) sv_.setTextColours(kMarkedColour, kMarkedBackground, kBorder);
    sv_.printInRow(i < word.size() ? word.substr(i, 1) : " ");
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
  if (editing_) {
    drawHelp("Enter keeps the word, Esc undoes it", "Left Right Home End Backspace Del");
  } else {
    drawHelp("Arrows move, Enter or typing edits", "F2 saves, Esc leaves");
  }
}

void WordEdit::drawHelp(std::string_view first, std::string_view second) {
  sv_.setTextColours(kHelpColour, kBackground, kBorder);
  clearRows(kHelpRow, kHelpRow + 1);
  sv_.cursor(kHelpRow, 2);
  sv_.printText(first, false);
  sv_.cursor(kHelpRow + 1, 2);
  sv_.printText(second, false);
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
    moveTo(edition_.lists.words - 1);
  } else if (key == keys::kEnter) {
    startEditing(true);
  } else if (key == keys::kF2 || key == kCtrlS) {
    save();
  } else if (key == keys::kF3) {
    putInSamples();
  } else if (key == keys::kUnshowable) {
    say("That letter cannot be shown in the game.");
  } else if (typesCharacter(key)) {
    startEditing(false);  // typing starts the slot afresh
    edit(key);
  }
}

void WordEdit::putInSamples() {
  const bool empty = std::all_of(words_.begin(), words_.end(), [](const std::string& w) { return w.empty(); });
  if (!empty) {
    say("F3 puts in the sample list only while every slot is empty.");
  } else if (!cannot_use_.empty()) {
    say(cannot_use_ + "  Nothing will be written.");
  } else {
    words_ = sampleWords();
    inexact_.assign(words_.size(), false);
    changed_ = true;
    drawScreen();
    say("The sample list is in. F2 saves it.");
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
  say(marked(current_) ? "The letters shown as ? are not in the game's letters: retype them." : "");
  drawEditLine();
  drawHelp();
}

void WordEdit::stopEditing(bool keep) {
  std::string& word = words_[static_cast<std::size_t>(current_)];
  if (!keep) word = before_edit_;
  // Blanks at either end are nothing a child sees; a word typed is kept without them.
  if (word != before_edit_) word = std::string(shownWord(word));
  if (word != before_edit_) {
    changed_ = true;
    inexact_[static_cast<std::size_t>(current_)] = false;  // retyped: what the slot shows is the word
  }
  editing_ = false;
  drawSlot(current_);
  drawEditLine();
  drawHelp();
}

void WordEdit::edit(uint16_t key) {
  std::string& word = words_[static_cast<std::size_t>(current_)];
  if (key == keys::kEnter) {
    stopEditing(true);
    moveTo(current_ + 1 < edition_.lists.words ? current_ + 1 : current_);
    return;
  }
  if (key == keys::kEsc) return stopEditing(false);
  if (key == keys::kF2 || key == kCtrlS) {
    stopEditing(true);
    save();
    return;
  }
  if (key == keys::kBackspace) {
    if (cursor_ > 0) word.erase(--cursor_, 1);
  } else if (key == keys::kCtrlBackspace) {
    // The word before the cursor, with the blanks after it.
    std::size_t from = cursor_;
    while (from > 0 && isBlank(word[from - 1])) --from;
    while (from > 0 && !isBlank(word[from - 1])) --from;
    word.erase(from, cursor_ - from);
    cursor_ = from;
  } else if (key == keys::kDelete) {
    if (cursor_ < word.size()) word.erase(cursor_, 1);
  } else if (key == keys::kLeft) {
    if (cursor_ > 0) --cursor_;
  } else if (key == keys::kRight) {
    if (cursor_ < word.size()) ++cursor_;
  } else if (key == keys::kHome) {
    cursor_ = 0;
  } else if (key == keys::kEnd) {
    cursor_ = word.size();
  } else if (key == keys::kUnshowable) {
    say("That letter cannot be shown in the game.");
    return;
  } else if (key == kQuote || !typesCharacter(key)) {
    // A quote could not always be written back (quotes enclose items); control and function keys
    // type nothing the game shows.
    say(key == kQuote ? "A word cannot hold a \" mark." : "That key types nothing the game can show.");
    return;
  } else if (static_cast<int>(word.size()) >= edition_.lists.longest) {
    say(std::string(edition_.lists.game) + " shows " + std::to_string(edition_.lists.longest) +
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
  if (slot < 0 || slot >= edition_.lists.words || slot == current_) return;
  const int before = current_;
  current_ = slot;
  drawSlot(before);
  drawSlot(current_);
  drawEditLine();
}

void WordEdit::offerTouchKeys() {
  // While a word is typed, a touch screen's own keyboard types it, in a field over the word.
  if (editing_) {
    sv_.textEntry(kEditRow, kEditWordColumn, kEditWordCells);
    sv_.offerKeys({keys::kEnter, keys::kEsc, keys::kBackspace, keys::kLeft, keys::kRight});
  } else {
    sv_.textEntry(0, 0, 0);
    sv_.offerKeys({keys::kUp, keys::kDown, keys::kLeft, keys::kRight, keys::kEnter, keys::kF2, keys::kF3, keys::kEsc});
  }
}

bool WordEdit::hasUnsavedWork() const {
  return changed_ || (editing_ && words_[static_cast<std::size_t>(current_)] != before_edit_);
}

bool WordEdit::mayLeave() {
  if (!changed_) return true;
  say("Save changes? (Y/N)");
  sv_.offerKeys({'Y', 'N', keys::kEsc});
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
    if (shownWord(words_[i]).empty()) return "Slot " + std::to_string(i + 1) + " is empty: every slot needs a word.";
    if (static_cast<int>(words_[i].size()) > edition_.lists.longest) {
      return "Word " + std::to_string(i + 1) + " is too long: " + std::string(edition_.lists.game) + " shows " +
             std::to_string(edition_.lists.longest) + " letters at most.";
    }
    if (!TextFile::canEncode(words_[i])) return "Word " + std::to_string(i + 1) + " cannot be written.";
  }
  if (edition_.lists.distinct) {
    // As the boxes show them: blanks at either end unseen, small and capital letters told apart.
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t j = i + 1; j < count; ++j) {
        if (shownWord(words_[i]) == shownWord(words_[j])) {
          return "Slots " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                 " hold the same word: no child could tell the boxes apart.";
        }
      }
    }
  }
  return "";
}

bool WordEdit::readCurrent(bool& exists, std::string& bytes) {
  exists = sv_.wordFileExists(fileName());
  bytes.clear();
  if (!exists) return true;
  try {
    bytes = sv_.wordFileBytes(fileName());
    return true;
  } catch (const RunError& error) {
    say("Not saved: " + withoutFolder(error.detail()) + ".");
    return false;
  }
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
  const std::string bytes = layout_.withItems(items);
  if (bytes.empty()) {
    say(fileName() + " cannot hold these words as it is written. Nothing was saved.");
    return false;
  }
  // Another program may have written the file since it was opened: nothing it wrote is
  // overwritten unasked. One that removed it gets it back. A host that could not store a list
  // may still give it to its readers (the page keeps it in the tab): that list is this editor's
  // own, not another program's change.
  bool exists = false;
  std::string now;
  if (!readCurrent(exists, now)) return false;
  if (exists && (!file_existed_ || now != file_bytes_) && now != refused_bytes_) return resolveConflict(bytes);
  WordFileWritten written{};
  try {
    written = sv_.writeWordFile(fileName(), bytes, WordFileWrite::Replace);
  } catch (const RunError& error) {
    refused_bytes_ = bytes;
    say("Not saved: " + withoutFolder(error.detail()) + ".");
    return false;
  }
  refused_bytes_.reset();
  const bool was_new = !file_existed_;
  changed_ = false;
  file_existed_ = true;
  file_bytes_ = bytes;
  layout_ = TextFileLayout::fromBytes(bytes);
  if (was_new) drawScreen();  // the title no longer says the file is new
  switch (written) {
    case WordFileWritten::Created: say("Saved " + fileName() + "."); break;
    case WordFileWritten::BackupKept: say("Saved. The old list is in " + backupName() + "."); break;
    case WordFileWritten::BackupReadOnly:
      say("Saved. " + backupName() + " is read-only, so the old list was not kept in it.");
      break;
  }
  return true;
}

bool WordEdit::resolveConflict(const std::string& bytes) {
  const std::string beside = besideName(fileName());
  say(fileName() + " was changed by another program.");
  drawHelp("R loads it (your changes are lost)", "N saves yours as " + beside + ", Esc: back");
  sv_.offerKeys({'R', 'N', keys::kEsc});
  for (;;) {
    const uint16_t key = sv_.waitKey();
    if (key == 'r' || key == 'R') {
      load();
      drawScreen();
      say(fileName() + " is loaded again as the other program left it.");
      return false;  // nothing of this editor's was saved
    }
    if (key == 'n' || key == 'N') {
      drawHelp();
      try {
        sv_.writeWordFile(beside, bytes, WordFileWrite::CreateOnly);
      } catch (const RunError& error) {
        say("Not saved: " + withoutFolder(error.detail()) + ".");
        return false;
      }
      changed_ = false;
      say("Saved as " + beside + ". " + fileName() + " is as the other program left it.");
      return true;
    }
    if (key == keys::kEsc) {
      drawHelp();
      say("Not saved.");
      return false;
    }
  }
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
