// TILEEDIT and SAILEDIT on the headless host, driven by keys as a parent types them: a word edited
// and saved is the word the game deals; what the editor refuses is said and never written; the
// old list survives every save and every failure; files it cannot use are left as they were.
#include "wordedit/wordedit.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "programs/program_table.h"
#include "services/text_file.h"
#include "services/word_lists.h"
#include "tests/sailread/sailread_player.h"
#include "tests/support/word_folder.h"
#include "tests/tilehunt/tilehunt_player.h"

namespace playden {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::WordFolder;

constexpr uint16_t kF2 = kExtendedKey | 60, kF3 = kExtendedKey | 61;
const ProgramEntry& kTileEdit = kWordEditPrograms[0];
const ProgramEntry& kSailEdit = kWordEditPrograms[1];

// Every file of a folder and its bytes, to see that nothing changed.
std::map<std::string, std::string> filesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_regular_file() ? readFile(entry.path()) : "(not a file)";
  }
  return files;
}

std::vector<std::string> itemsOf(const std::string& bytes) {
  TextFile file = TextFile::fromBytes(bytes);
  std::vector<std::string> items;
  while (file.hasMoreItems()) items.push_back(file.nextItem());
  return items;
}

// An editor run: the keys are typed one by one as it waits; the run stops when they are used up
// and it waits again, or when it ends.
struct EditorRun {
  HeadlessHost host;
  int status = 0;
  EditorRun(const ProgramEntry& editor, const std::string& tail, const std::string& folder,
            const std::vector<uint16_t>& keys)
      : host(tail) {
    host.setDirectory(folder);
    for (const uint16_t key : keys) host.keyWhenWaiting(key);
    status = host.run(editor);
  }
  // The status line's two rows as one text, joined by a blank where the message goes on.
  std::string status_line() const {
    const std::string second = host.rowText(21);
    return second.empty() ? host.rowText(20) : host.rowText(20) + " " + second;
  }
};

std::vector<uint16_t> typed(const std::string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WordEdit, AWordEditedAndSavedIsTheWordTheGameDeals) {
  WordFolder folder;
  folder.writeWords("TILE2.WRD", tilehunt_test::levelWords(2));
  // Slot 3 by two arrows down; typing starts it afresh; Enter keeps it; F2 saves; Esc leaves.
  const EditorRun edit(kTileEdit, "2", folder.path(),
                       std::vector<uint16_t>{keys::kDown, keys::kDown} + typed("zebra") +
                           std::vector<uint16_t>{keys::kEnter, kF2, keys::kEsc});
  EXPECT_EQ(edit.status, 0) << edit.host.unhandledError();
  EXPECT_FALSE(edit.host.stoppedWaitingForKey()) << "Esc after the save left at once";
  std::vector<std::string> expected = tilehunt_test::levelWords(2);
  expected[2] = "zebra";
  EXPECT_EQ(itemsOf(readFile(fs::path(folder.path()) / "TILE2.WRD")), expected);
  EXPECT_EQ(itemsOf(readFile(fs::path(folder.path()) / "TILE2.BAK")), tilehunt_test::levelWords(2));

  HeadlessHost game("2");
  game.setDirectory(folder.path());
  tilehunt_test::Player player(game);
  tilehunt_test::playGames(game, player, 1);
  const auto& dealt = player.previewed();
  EXPECT_NE(std::find(dealt.begin(), dealt.end(), "zebra"), dealt.end()) << "TILEHUNT 2 never dealt the new word";
}

TEST(WordEdit, SailEditsWordIsTheWordTheDrillShows) {
  WordFolder folder;
  folder.writeWords("SAIL1.WRD", sailread_test::levelWords(1));
  const std::string long_word = "kindergartenteachers";
  const EditorRun edit(kSailEdit, "1", folder.path(),
                       std::vector<uint16_t>{keys::kDown, keys::kDown, keys::kEnter, keys::kEnd} +
                           std::vector<uint16_t>(5, keys::kBackspace) + typed(long_word) +
                           std::vector<uint16_t>{keys::kEnter, kF2, keys::kEsc});
  EXPECT_EQ(edit.status, 0);
  std::vector<std::string> expected = sailread_test::levelWords(1);
  expected[2] = long_word;  // "w1x3" backspaced away to nothing, then the long word
  EXPECT_EQ(itemsOf(readFile(fs::path(folder.path()) / "SAIL1.WRD")), expected);

  // A pass of the drill: a blank at the title, then '+' to each of the 26 words.
  HeadlessHost drill("1");
  drill.setDirectory(folder.path());
  int waits = 0;
  bool seen = false;
  drill.on_key_wait = [&](HeadlessHost& h) {
    seen = seen || h.textAt(sailread_test::kWordRow, 5, 32).find(long_word) != std::string::npos;
    if (waits++ <= 26) h.type(waits == 1 ? ' ' : '+');
  };
  drill.run(kSailreadProgram);
  EXPECT_TRUE(seen) << "SAILREAD 1 never showed the new word";
}

TEST(WordEdit, RefusalsSayWhyAndWriteNothing) {
  const struct {
    const char* what;
    std::vector<uint16_t> keys;
    const char* said;
  } cases[] = {
      {"a twelfth letter", typed("abcdefghijkl"), "TILEHUNT shows 11 letters of a word at most."},
      {"a quote", typed("a\""), "A word cannot hold a \" mark."},
      {"a control key", std::vector<uint16_t>{'a', 2}, "That key types nothing the game can show."},
      {"an empty slot",
       std::vector<uint16_t>{keys::kEnter, keys::kEnd} + std::vector<uint16_t>(4, keys::kBackspace) +
           std::vector<uint16_t>{keys::kEnter, kF2},
       "Slot 1 is empty: every slot needs a word."},
      {"the same word twice", typed("cat1") + std::vector<uint16_t>{keys::kEnter, kF2},
       "Slots 1 and 2 hold the same word: no child could tell the boxes apart."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    folder.writeWords("TILE1.WRD", tilehunt_test::levelWords(1));
    const auto before = filesOf(folder.path());
    const EditorRun edit(kTileEdit, "1", folder.path(), c.keys);
    EXPECT_TRUE(edit.host.stoppedWaitingForKey()) << "the editor goes on after a refusal";
    EXPECT_EQ(edit.status_line(), c.said);
    EXPECT_EQ(filesOf(folder.path()), before);
  }
}

TEST(WordEdit, EscWithChangesAsksAndYSavesNLeavesTheFileAndEscGoesBack) {
  const struct {
    uint16_t answer;
    bool saved, ended;
  } cases[] = {{'y', true, true}, {'N', false, true}, {keys::kEsc, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.answer)));
    WordFolder folder;
    folder.writeWords("TILE1.WRD", tilehunt_test::levelWords(1));
    const std::string before = readFile(fs::path(folder.path()) / "TILE1.WRD");
    std::string asked;
    HeadlessHost host("1");
    host.setDirectory(folder.path());
    host.keysWhenWaiting("owl");
    host.keyWhenWaiting(keys::kEnter);
    host.keyWhenWaiting(keys::kEsc);
    host.on_key_wait = [&](HeadlessHost& h) {
      if (!asked.empty()) return;
      asked = h.rowText(20);
      h.type(c.answer);
    };
    EXPECT_EQ(host.run(kTileEdit), c.ended ? 0 : -1);
    EXPECT_EQ(asked, "Save changes? (Y/N)");
    const std::string after = readFile(fs::path(folder.path()) / "TILE1.WRD");
    EXPECT_EQ(itemsOf(after)[0] == "owl", c.saved);
    if (!c.saved) {
      EXPECT_EQ(after, before);
    }
  }
}

TEST(WordEdit, LeavingWithoutAChangeWritesNothingAndItemsPastTheListAreKept) {
  WordFolder folder;
  std::vector<std::string> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back("item" + std::to_string(i));
  folder.writeWords("TILE3.WRD", thirty);
  const auto before = filesOf(folder.path());
  const EditorRun look(kTileEdit, "3", folder.path(), {keys::kDown, keys::kEsc});
  EXPECT_EQ(look.status, 0);
  EXPECT_EQ(filesOf(folder.path()), before) << "nothing changed, nothing written";

  const EditorRun edit(kTileEdit, "3", folder.path(), typed("first") + std::vector<uint16_t>{keys::kEnter});
  EXPECT_EQ(edit.status_line(), "") << "typing clears the message about the items past the list";
  const EditorRun shown(kTileEdit, "3", folder.path(), {});
  EXPECT_EQ(shown.status_line(), "The words after the 20th are kept, but the game does not use them.");
  const EditorRun save(kTileEdit, "3", folder.path(), typed("first") + std::vector<uint16_t>{keys::kEnter, kF2});
  std::vector<std::string> expected = thirty;
  expected[0] = "first";
  EXPECT_EQ(itemsOf(readFile(fs::path(folder.path()) / "TILE3.WRD")), expected) << "items 21 to 30 are kept";
}

TEST(WordEdit, AMissingFileIsNewAndTakesTheSampleListWithOneKey) {
  WordFolder folder;
  const EditorRun look(kTileEdit, "4", folder.path(), {});
  EXPECT_EQ(look.status_line(), "TILE4.WRD is new. F3 puts in the sample list.");
  EXPECT_EQ(look.host.rowText(4).substr(0, 11), "  1 (empty)") << "the empty slots are marked";
  EXPECT_TRUE(filesOf(folder.path()).empty()) << "nothing is written by looking";

  const EditorRun sample(kTileEdit, "4", folder.path(), {kF3, kF2, keys::kEsc});
  EXPECT_EQ(sample.status, 0);
  EXPECT_EQ(itemsOf(readFile(fs::path(folder.path()) / "TILE4.WRD")),
            itemsOf(readFile(fs::path(PLAYDEN_SAMPLE_WORDS) / "TILE4.WRD")));
  EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "TILE4.BAK")) << "a new file has no old list to keep";
}

// The sample lists are words/'s files: F3 in an empty list of any level puts in that file's
// words, and F2 saves them as a list the game plays (the editor saves only such a list).
TEST(WordEdit, EveryLevelsSampleListIsItsFileInWords) {
  for (std::size_t e = 0; e < kWordEditEditions.size(); ++e) {
    const WordListFamily& lists = kWordEditEditions[e].lists;
    for (int level = 1; level <= lists.lists; ++level) {
      const std::string name = wordListFile(lists, level);
      SCOPED_TRACE(name);
      WordFolder folder;
      const EditorRun sample(kWordEditPrograms[e], std::to_string(level), folder.path(), {kF3, kF2});
      EXPECT_EQ(sample.status_line(), "Saved " + name + ".");
      const std::vector<std::string> words = itemsOf(readFile(fs::path(PLAYDEN_SAMPLE_WORDS) / name));
      EXPECT_EQ(static_cast<int>(words.size()), lists.words) << "words/ holds the list the game reads, and no more";
      EXPECT_EQ(itemsOf(readFile(fs::path(folder.path()) / name)), words);
    }
  }
}

void writeLevelOne(const std::string& path) {
  std::ofstream out(path);
  for (const std::string& word : tilehunt_test::levelWords(1)) out << word << "\r\n";
}

TEST(WordEdit, FilesItCannotUseAreSaidAndLeftAsTheyWere) {
  const struct {
    const char* what;
    void (*make)(const std::string& folder);
    const char* said;
  } cases[] = {
      {"a pipe", [](const std::string& f) { mkfifo((f + "/TILE1.WRD").c_str(), 0644); },
       "TILE1.WRD is a pipe, not a word file. Nothing will be written."},
      {"a folder", [](const std::string& f) { fs::create_directory(f + "/TILE1.WRD"); },
       "TILE1.WRD is a folder, not a word file. Nothing will be written."},
      // Said as it opens, before anything is typed that could not be saved; the games still
      // read both.
      {"a read-only file",
       [](const std::string& f) {
         writeLevelOne(f + "/TILE1.WRD");
         chmod((f + "/TILE1.WRD").c_str(), 0444);
       },
       "TILE1.WRD is read-only.  Nothing will be written."},
      {"a link",
       [](const std::string& f) {
         writeLevelOne(f + "/list.txt");
         fs::create_symlink("list.txt", f + "/TILE1.WRD");
       },
       "TILE1.WRD is a link, not a word file. Nothing will be written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    c.make(folder.path());
    const auto before = filesOf(folder.path());
    alarm(20);  // a pipe opened for reading would wait here for ever
    const EditorRun edit(kTileEdit, "1", folder.path(), typed("owl") + std::vector<uint16_t>{kF2});
    alarm(0);
    EXPECT_EQ(edit.status_line(), c.said);
    EXPECT_EQ(filesOf(folder.path()), before);
  }
}

// Makes the folder read-only: for root, whom permissions do not stop, as a read-only mount in a
// mount namespace of this test's own; for anyone else, by its permissions. False when neither can.
bool makeReadOnly(const std::string& folder) {
  if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
  static const bool own_namespace =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own_namespace && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}
void makeWritable(const std::string& folder) {
  if (geteuid() == 0) {
    umount2(folder.c_str(), 0);
  } else {
    chmod(folder.c_str(), 0755);
  }
}

TEST(WordEdit, AFileOrFolderThatCannotBeWrittenKeepsTheOldFileAndTheEditsOnScreen) {
  const struct {
    const char* what;
    bool whole_folder;
    const char* said_start;
  } cases[] = {
      {"a read-only folder", true, "Not saved: TILE1.WRD: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    folder.writeWords("TILE1.WRD", tilehunt_test::levelWords(1));
    if (c.whole_folder) {
      if (!makeReadOnly(folder.path())) GTEST_SKIP() << "cannot make a read-only folder here";
    } else {
      chmod((folder.path() + "/TILE1.WRD").c_str(), 0444);
    }
    const auto before = filesOf(folder.path());
    const EditorRun edit(kTileEdit, "1", folder.path(), typed("owl") + std::vector<uint16_t>{keys::kEnter, kF2});
    EXPECT_EQ(edit.status_line().rfind(c.said_start, 0), 0u) << edit.status_line();
    EXPECT_EQ(edit.host.rowText(4).substr(0, 8), "  1 owl ") << "the edit stays on screen, to try again";
    EXPECT_EQ(filesOf(folder.path()), before);
    if (c.whole_folder) makeWritable(folder.path());
  }
}

}  // namespace
}  // namespace playden
