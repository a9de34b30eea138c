// TILEEDIT and SAILEDIT, the word-list editors: a parent or teacher makes the word file of a level
// of the word-boxes game (TILE1.WRD to TILE4.WRD, 20 words) or of the reading drill (SAIL1.WRD to
// SAIL4.WRD, 26 words) on the 40-column screen, slot by slot, and saves it. The editor takes only
// words the game shows whole, saves a file that reads back to exactly the same words, and never
// loses the old list: it is kept beside the new one as a backup.
//
// Two editions of one program, built as TILEEDIT and SAILEDIT: each program's main.cpp hands the
// editor its row of the edition table, and nothing else differs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/services.h"
#include "services/word_lists.h"
#include "wordedit/tables.h"

namespace playden {

// Everything that tells the editors apart.
struct WordEditEdition {
  const WordListFamily& lists;  // the lists it writes (services/word_lists.h): their files, game and rules
  std::string_view game;        // "word boxes", as the title names the game
};

// TILEEDIT, SAILEDIT.
extern const std::array<WordEditEdition, 2> kWordEditEditions;

class WordEdit {
 public:
  WordEdit(Services& services, const WordEditEdition& edition) : sv_(services), edition_(edition) {}
  WordEdit(const WordEdit&) = delete;
  WordEdit& operator=(const WordEdit&) = delete;

  // Asks for the level when the command line gives none, loads its file, and edits it until Esc
  // (or the window closes).
  void run();

 private:
  // The level prompt offers the digits 1 to 4: every family of lists has four.
  static constexpr int kLevels = 4;
  static_assert(
      [] {
        for (const WordListFamily& family : kWordListFamilies)
          if (family.lists != kLevels) return false;
        return true;
      }(),
      "the level prompt offers every list of a family");

  // --- Start-up ---------------------------------------------------------------------------
  int askLevel();
  // Reads the level's file as it stands now, and the message the status line opens with.
  void load();
  // The level's list, TILE2.WRD, and its backup, TILE2.BAK (services/word_lists.h).
  std::string fileName() const;
  std::string backupName() const;
  // The level's sample list, as the game reads it.
  std::vector<std::string> sampleWords() const;

  // --- The screen -------------------------------------------------------------------------
  int rowsPerColumn() const;
  void drawScreen();
  void drawSlot(int slot);
  void drawEditLine();
  void drawHelp();
  void drawHelp(std::string_view first, std::string_view second);
  // Blanks whole rows in the current colours.
  void clearRows(int first, int last);
  void say(std::string_view message);

  // --- Keys -------------------------------------------------------------------------------
  void browse(uint16_t key);
  void edit(uint16_t key);
  void startEditing(bool keep_word);
  void stopEditing(bool keep);
  void moveTo(int slot);
  void putInSamples();
  // What a touch screen offers now: its keyboard while a word is typed, else the editor's keys.
  void offerTouchKeys();
  // Whether anything typed would be lost by ending now.
  bool hasUnsavedWork() const;
  // True when the editor may end: nothing unsaved, or the user said so.
  bool mayLeave();
  // Whether the slot shows a word the file holds with letters the game cannot show.
  bool marked(int slot) const;

  // --- Saving -----------------------------------------------------------------------------
  // What keeps the list from being saved, or "".
  std::string saveFault() const;
  // True when the list was saved.
  bool save();
  // The file changed under the editor: reload it, save the list beside it, or go back.
  bool resolveConflict(const std::string& bytes);
  // The file's bytes now, and whether it stands at all.
  bool readCurrent(bool& exists, std::string& bytes);

  Services& sv_;
  const WordEditEdition& edition_;

  int level_ = 0;
  TextFileLayout layout_;                     // the file as opened (or last saved), written back around the changes
  bool file_existed_ = false;                 // whether it stood when opened (or last saved)
  std::string file_bytes_;                    // its bytes then, to see another writer's change
  std::optional<std::string> refused_bytes_;  // what the host last refused to write, if anything
  std::vector<std::string> words_;            // the slots, edition_.words of them
  std::vector<bool> inexact_;                 // the slot's word, as read, holds letters the game cannot show
  std::vector<std::string> beyond_;           // items after the game's count, kept as they were
  std::string cannot_use_;                    // why the file cannot be edited, or ""
  std::string opening_message_;               // what the status line says of the file as it opens
  bool changed_ = false;
  int current_ = 0;  // the current slot, from 0

  bool editing_ = false;
  std::string before_edit_;  // the slot's word when its editing began
  std::size_t cursor_ = 0;   // in the word being edited
};

// The editions' rows of the program table (programs/program_table.h): TILEEDIT and SAILEDIT.
extern const std::array<ProgramEntry, 2> kWordEditPrograms;

}  // namespace playden
