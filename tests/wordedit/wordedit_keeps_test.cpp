// Nothing a parent wrote is lost by the editors: a save changes only the words the parent changed
// (every other byte of the file stays, whatever its encoding), another writer's change is never
// overwritten unasked, closing the window asks about unsaved work, and a save cut short leaves
// neither a partial list nor its temporary file after the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "services/charset.h"
#include "services/host/folder_files.h"
#include "services/host/headless_host.h"
#include "services/keys.h"
#include "services/text_file.h"
#include "tests/support/word_folder.h"
#include "tilehunt/tilehunt.h"
#include "wordedit/wordedit.h"

namespace playden {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::WordFolder;

const ProgramEntry& kTileEdit = kWordEditPrograms[0];
const ProgramEntry& kSailEdit = kWordEditPrograms[1];

std::vector<uint16_t> typed(const std::string& text) {
  std::vector<uint16_t> keys;
  for (const char c : text) keys.push_back(static_cast<uint8_t>(c));
  return keys;
}
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An editor run in `folder`: the keys are typed one by one as it waits.
struct EditorRun {
  HeadlessHost host;
  int status = 0;
  EditorRun(const ProgramEntry& editor, const std::string& tail, const std::string& folder,
            const std::vector<uint16_t>& keys, const std::function<void(HeadlessHost&)>& on_key_wait = nullptr)
      : host(tail) {
    host.setDirectory(folder);
    for (const uint16_t key : keys) host.keyWhenWaiting(key);
    if (on_key_wait) host.on_key_wait = on_key_wait;
    status = host.run(editor);
  }
  std::string status_line() const {
    const std::string second = host.rowText(21);
    return second.empty() ? host.rowText(20) : host.rowText(20) + " " + second;
  }
};

std::string file(const WordFolder& folder, const std::string& name) { return readFile(folder.path() + "/" + name); }

// A word file as its items' own bytes, each followed by the separator, after a head (a byte-order
// mark) and before a tail (a Ctrl-Z and what follows it).
struct HandMadeFile {
  std::string head;
  std::vector<std::string> items;
  std::string separator = "\n";
  std::string tail;
  std::string bytes() const {
    std::string all = head;
    for (const std::string& item : items) all += item + separator;
    return all + tail;
  }
};

std::vector<std::string> twentyWords() {
  std::vector<std::string> words;
  for (int i = 1; i <= 20; ++i) words.push_back("w" + std::to_string(i));
  return words;
}

TEST(WordEditKeeps, ASaveChangesTheChangedSlotAndNoOtherByte) {
  // Slot 1 retyped as "été" (PC characters), every other item as it was read.
  const std::string ete = pc("été");
  const auto with = [](std::vector<std::string> items, std::size_t at, const std::string& item) {
    items[at] = item;
    return items;
  };
  std::vector<std::string> thirty = twentyWords();
  for (int i = 21; i <= 30; ++i) thirty.push_back("extra" + std::to_string(i));
  const struct {
    const char* what;
    HandMadeFile file;
    std::string new_item;  // the bytes slot 1 is written as
    const char* opening;   // what the status line says as it opens
  } cases[] = {
      {"UTF-8 with letters the PC lacks, in the list and past it",
       {"", with(with(thirty, 2, "São Paulo"), 24, "日本"), "\n", ""},
       "été",
       "Slot 3 (≈) holds letters the game cannot show: kept unless retyped."},
      {"Latin-1",
       {"", with(with(twentyWords(), 1, "caf\xe9"), 5, "ni\xf1o"), "\n", ""},
       ete,
       "TILE1.WRD is not UTF-8 text: its letters are kept as they are."},
      {"CR LF line ends", {"", twentyWords(), "\r\n", ""}, "été", ""},
      {"a byte-order mark", {"\xEF\xBB\xBF", with(twentyWords(), 3, "Zürich"), "\n", ""}, "été", ""},
      {"a Ctrl-Z with items after it",
       {"", twentyWords(), "\n",
        "\x1a"
        "after,the,end\n"},
       "été",
       ""},
      {"commas, quotes and blanks",
       {"", with(with(twentyWords(), 4, "\" a, b \""), 6, "  w7 spaced  "), ",", ""},
       "été",
       ""},
      {"thirty items",
       {"", thirty, "\n", ""},
       "été",
       "The words after the 20th are kept, but the game does not use them."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    folder.write("TILE1.WRD", c.file.bytes());
    const EditorRun look(kTileEdit, "1", folder.path(), {});
    EXPECT_EQ(look.status_line(), pc(c.opening));
    const EditorRun edit(kTileEdit, "1", folder.path(), typed(ete) + std::vector<uint16_t>{keys::kEnter, keys::kF2});
    EXPECT_EQ(edit.status_line(), "Saved. The old list is in TILE1.BAK.");
    HandMadeFile expected = c.file;
    expected.items[0] = c.new_item;
    EXPECT_EQ(file(folder, "TILE1.WRD"), expected.bytes());
    EXPECT_EQ(file(folder, "TILE1.BAK"), c.file.bytes());
  }
}

TEST(WordEditKeeps, AWordWithLettersThePcLacksIsMarkedAndKeptUntilRetyped) {
  WordFolder folder;
  std::vector<std::string> words = twentyWords();
  words[2] = "São";
  words[4] = "łódź";
  folder.writeWords("TILE1.WRD", words);
  const std::string before = file(folder, "TILE1.WRD");
  const EditorRun look(kTileEdit, "1", folder.path(), {});
  EXPECT_EQ(look.status_line(), pc("Slots 3 and 5 (≈) hold letters the game cannot show: kept unless retyped."));
  EXPECT_EQ(look.host.rowText(6).substr(0, 8), pc("  3≈S?o "));
  EXPECT_EQ(look.host.rowText(4).substr(0, 7), "  1 w1 ") << "an ordinary slot has no mark";

  // Slot 5 retyped: its mark goes and it is written as typed; slot 3 keeps its bytes.
  const EditorRun retype(kTileEdit, "1", folder.path(),
                         std::vector<uint16_t>{keys::kDown, keys::kDown, keys::kDown, keys::kDown} + typed("lodz") +
                             std::vector<uint16_t>{keys::kEnter, keys::kF2});
  EXPECT_EQ(retype.host.rowText(8).substr(0, 9), "  5 lodz ");
  words[4] = "lodz";
  test_support::WordFolder expected;
  expected.writeWords("TILE1.WRD", words);
  EXPECT_EQ(file(folder, "TILE1.WRD"), file(expected, "TILE1.WRD"));
  EXPECT_EQ(file(folder, "TILE1.BAK"), before);
}

std::string lines(const std::vector<std::string>& items) {
  std::string bytes;
  for (const std::string& item : items) bytes += item + "\n";
  return bytes;
}

// Small faults of the editors, each from a folder as a parent may have it: what the status line
// says, and what the folder holds afterwards.
TEST(WordEditKeeps, SmallFaultsEachSayWhatHappened) {
  std::vector<std::string> blank_twin = twentyWords();
  blank_twin[1] = "\"w1 \"";
  const std::string long_word(60, 'x');
  const struct {
    const char* what;
    const ProgramEntry& editor;
    const char* tail;
    std::string words;  // the list's file (TILE1.WRD or SAIL1.WRD); nullptr-like "-" for none
    std::vector<uint16_t> keys;
    void (*before_saving)(const std::string& folder);  // done before the keys' last one
    const char* said;
    void (*check)(const WordFolder& folder, const HeadlessHost& host);
  } cases[] = {
      {"a blank at a word's end does not make it another word", kTileEdit, "1", lines(blank_twin),
       std::vector<uint16_t>{keys::kDown, keys::kDown} + typed("x") + std::vector<uint16_t>{keys::kEnter, keys::kF2},
       nullptr, "Slots 1 and 2 hold the same word: no child could tell the boxes apart.",
       [](const WordFolder& f, const HeadlessHost&) { EXPECT_FALSE(fs::exists(f.path() + "/TILE1.BAK")); }},
      {"Ctrl+Backspace deletes the word before the cursor", kTileEdit, "1", "-",
       typed("ab cd") + std::vector<uint16_t>{keys::kCtrlBackspace, keys::kEnter}, nullptr, "",
       [](const WordFolder&, const HeadlessHost& h) { EXPECT_EQ(h.rowText(4).substr(0, 8), "  1 ab  "); }},
      {"a letter the game cannot show", kTileEdit, "1", "-", std::vector<uint16_t>{'a', keys::kUnshowable}, nullptr,
       "That letter cannot be shown in the game.",
       [](const WordFolder&, const HeadlessHost& h) { EXPECT_EQ(h.rowText(18), "  1: a"); }},
      {"a file removed while open", kTileEdit, "1", lines(twentyWords()),
       typed("owl") + std::vector<uint16_t>{keys::kEnter, keys::kF2},
       [](const std::string& f) { fs::remove(f + "/TILE1.WRD"); }, "Saved TILE1.WRD.",
       [](const WordFolder& f, const HeadlessHost&) { EXPECT_FALSE(fs::exists(f.path() + "/TILE1.BAK")); }},
      {"a read-only backup", kTileEdit, "1", lines(twentyWords()),
       typed("owl") + std::vector<uint16_t>{keys::kEnter, keys::kF2},
       [](const std::string& f) {
         std::ofstream(f + "/TILE1.BAK") << "kept on purpose\n";
         chmod((f + "/TILE1.BAK").c_str(), 0444);
       },
       "Saved. TILE1.BAK is read-only, so the old list was not kept in it.",
       [](const WordFolder& f, const HeadlessHost&) { EXPECT_EQ(file(f, "TILE1.BAK"), "kept on purpose\n"); }},
      {"the level asked for fits its row",
       kTileEdit,
       "",
       "-",
       {},
       nullptr,
       "",
       [](const WordFolder&, const HeadlessHost& h) {
         EXPECT_EQ(h.rowText(12), " Which level's list, 1 to 4? (Esc: none)");
         EXPECT_EQ(h.rowText(13), "");
       }},
      {"a word longer than its row, looked at and edited",
       kSailEdit,
       "1",
       long_word + "\n",
       {keys::kEnter, keys::kEnd},
       nullptr,
       "",
       [](const WordFolder&, const HeadlessHost& h) {
         EXPECT_EQ(h.rowText(19), "") << "nothing of the word runs into the next row";
         EXPECT_EQ(h.rowText(18).substr(0, 7), "  1: xx");
       }},
      {"F3 on an empty file", kTileEdit, "1", "", {keys::kF3}, nullptr, "The sample list is in. F2 saves it.", nullptr},
      {"F3 with words in the list",
       kTileEdit,
       "1",
       "owl\n",
       {keys::kF3},
       nullptr,
       "F3 puts in the sample list only while every slot is empty.",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    const std::string name = std::string(c.editor.name) == "TILEEDIT" ? "TILE1.WRD" : "SAIL1.WRD";
    if (c.words != "-") folder.write(name, c.words);
    const std::string before = file(folder, name);
    std::size_t waits = 0;
    const EditorRun edit(c.editor, c.tail, folder.path(), {}, [&](HeadlessHost& h) {
      // Keys one at a time, and the folder's change just before the last.
      if (waits < c.keys.size()) {
        if (waits + 1 == c.keys.size() && c.before_saving != nullptr) c.before_saving(folder.path());
        h.type(c.keys[waits++]);
      }
    });
    EXPECT_TRUE(edit.host.stoppedWaitingForKey()) << "the editor goes on";
    EXPECT_EQ(edit.status_line(), c.said);
    if (c.check != nullptr) c.check(folder, edit.host);
    if (std::string(c.said).rfind("Saved", 0) != 0 && c.before_saving == nullptr) {
      EXPECT_EQ(file(folder, name), before) << "nothing written";
    }
  }
}

// Two editors on one list: the second to save sees the first one's change, and the parent
// chooses: load the other's list, keep both (TILE1.NEW beside it), or go back.
TEST(WordEditKeeps, AnotherWritersChangeIsNeverOverwrittenUnasked) {
  const struct {
    uint16_t answer;
    const char* said;
    const char* new_file_first;  // TILE1.NEW's first word, or nullptr where there is none
    const char* first_slot;      // what the first slot shows afterwards
  } cases[] = {
      {'n', "Saved as TILE1.NEW. TILE1.WRD is as the other program left it.", "apple", "  1 apple"},
      {'r', "TILE1.WRD is loaded again as the other program left it.", nullptr, "  1 w1   "},
      {keys::kEsc, "Not saved.", nullptr, "  1 apple"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.answer)));
    WordFolder folder;
    folder.writeWords("TILE1.WRD", twentyWords());
    // Editor A types "apple" into slot 1; before A saves, editor B saves "bear" in slot 2.
    std::vector<uint16_t> keys = typed("apple") + std::vector<uint16_t>{keys::kEnter, keys::kF2, c.answer};
    std::size_t next = 0;
    std::string asked;
    const EditorRun a(kTileEdit, "1", folder.path(), {}, [&](HeadlessHost& h) {
      if (next == keys.size()) return;
      if (keys[next] == keys::kF2) {
        const EditorRun b(kTileEdit, "1", folder.path(),
                          std::vector<uint16_t>{keys::kDown} + typed("bear") +
                              std::vector<uint16_t>{keys::kEnter, keys::kF2, keys::kEsc});
        EXPECT_EQ(b.status, 0);
      }
      if (keys[next] == c.answer) asked = h.rowText(20) + " " + h.rowText(21);
      h.type(keys[next++]);
    });
    EXPECT_EQ(asked, "TILE1.WRD was changed by another program.");
    EXPECT_EQ(a.status_line(), c.said);
    std::vector<std::string> theirs = twentyWords();
    theirs[1] = "bear";
    WordFolder expected;
    expected.writeWords("TILE1.WRD", theirs);
    EXPECT_EQ(file(folder, "TILE1.WRD"), file(expected, "TILE1.WRD")) << "B's list stands";
    EXPECT_EQ(fs::exists(folder.path() + "/TILE1.NEW"), c.new_file_first != nullptr);
    if (c.new_file_first != nullptr) {
      TextFile beside = TextFile::fromBytes(file(folder, "TILE1.NEW"));
      EXPECT_EQ(beside.nextItem(), c.new_file_first);
      EXPECT_EQ(beside.nextItem(), "w2") << "A's list, as A had it";
    }
    EXPECT_EQ(a.host.rowText(4).substr(0, std::string(c.first_slot).size()), c.first_slot);
  }
}

TEST(WordEditKeeps, ANewFileSomeoneElseMadeMeanwhileIsNotOverwritten) {
  WordFolder folder;
  std::size_t step = 0;
  const EditorRun b(kTileEdit, "2", folder.path(), {}, [&](HeadlessHost& h) {
    if (step == 0) h.type(keys::kF3);
    if (step == 1) {
      folder.write("TILE2.WRD", "made elsewhere\n");
      h.type(keys::kF2);
    }
    ++step;
  });
  EXPECT_EQ(b.status_line(), "TILE2.WRD was changed by another program.");
  EXPECT_EQ(file(folder, "TILE2.WRD"), "made elsewhere\n");
}

// Closing the window with unsaved work asks as Esc does; Y saves, N leaves the file as it was, and
// either way everything ends as the close asked. Without unsaved work, the close ends it at once.
TEST(WordEditKeeps, ClosingTheWindowAsksAboutUnsavedWork) {
  const struct {
    const char* what;
    std::vector<uint16_t> keys;  // typed before the window closes
    uint16_t answer;             // kNone: no question expected
    bool saved;
  } cases[] = {
      {"Y saves", typed("owl") + std::vector<uint16_t>{keys::kEnter}, 'y', true},
      {"N leaves the file", typed("owl") + std::vector<uint16_t>{keys::kEnter}, 'n', false},
      {"a word still being typed is asked about too", typed("owl"), 'y', true},
      {"nothing changed: no question", std::vector<uint16_t>{keys::kDown}, keys::kNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    folder.writeWords("TILE1.WRD", twentyWords());
    const std::string before = file(folder, "TILE1.WRD");
    std::size_t next = 0;
    bool closed = false;
    std::string asked;
    const EditorRun edit(kTileEdit, "1", folder.path(), {}, [&](HeadlessHost& h) {
      if (next < c.keys.size()) return h.type(c.keys[next++]);
      if (!closed) {
        closed = true;
        return h.closeWindow();
      }
      if (asked.empty()) {
        asked = h.rowText(20);
        h.type(c.answer);
      }
    });
    EXPECT_EQ(edit.status, 0);
    EXPECT_FALSE(edit.host.stoppedWaitingForKey()) << "the editor ended";
    EXPECT_EQ(edit.host.console().quit_requested.load(), 1u) << "everything ends, as the close asked";
    EXPECT_EQ(asked, c.answer == keys::kNone ? "" : "Save changes? (Y/N)");
    EXPECT_EQ(TextFile::fromBytes(file(folder, "TILE1.WRD")).nextItem() == "owl", c.saved);
    if (!c.saved) {
      EXPECT_EQ(file(folder, "TILE1.WRD"), before);
    }
  }
}

TEST(WordEditKeeps, AGameClosedEndsAtOnce) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", twentyWords());
  HeadlessHost game("1");
  game.setDirectory(folder.path());
  game.on_key_wait = [](HeadlessHost& h) { h.closeWindow(); };
  EXPECT_EQ(game.run(kTilehuntProgram), 0);
  EXPECT_FALSE(game.stoppedWaitingForKey());
}

// Saves killed at random moments: the list is always one whole list, and the next start of the
// editor leaves no temporary file behind.
TEST(WordEditKeeps, SavesKilledHalfWayLeaveAWholeListAndNothingAfterTheNextStart) {
  WordFolder folder;
  std::vector<std::string> first = twentyWords(), second = twentyWords();
  for (auto& word : second) word += "b";
  // Large enough that a kill often lands inside a write.
  for (int i = 0; i < 4000; ++i) first.push_back("padding" + std::to_string(i));
  second.resize(first.size(), "more");
  const std::string bytes[2] = {TextFile::encode(first), TextFile::encode(second)};
  folder.write("TILE1.WRD", bytes[0]);
  std::mt19937 random(7);
  int killed_with_leftover = 0;
  for (int kill = 0; kill < 100; ++kill) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int i = 0;; ++i) writeFolderFile(folder.path(), "TILE1.WRD", bytes[i % 2], WordFileWrite::Replace);
    }
    usleep(std::uniform_int_distribution<useconds_t>(200, 5000)(random));
    ::kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    const std::string now = file(folder, "TILE1.WRD");
    ASSERT_TRUE(now == bytes[0] || now == bytes[1]) << "a partial list after kill " << kill;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (newFileWriter(entry.path().filename().string()) != 0) ++killed_with_leftover;
    }
    const EditorRun start(kTileEdit, "1", folder.path(), {});
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_EQ(newFileWriter(entry.path().filename().string()), 0) << entry.path() << " left after a start";
    }
  }
  EXPECT_GT(killed_with_leftover, 0) << "no kill landed inside a save: the test proved nothing";
}

}  // namespace
}  // namespace playden
