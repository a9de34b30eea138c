/*
 * Checks the text-file reader and writer: items split at commas and line ends, quoting, odd bytes,
 * the cut length of a huge line, how a bare name is looked up in a folder, which files are
 * refused, random input and encode/read round trips. The in-memory tests go through itemsOf, which
 * turns the error that ends a read into an "error N" entry so a whole read compares as one vector.
 * TextFileOnDisk gives each test its own temporary folder and opens files through a HeadlessHost,
 * as a running program would.
 */
#include "services/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "services/charset.h"
#include "services/errors.h"
#include "services/host/folder_files.h"
#include "services/host/headless_host.h"
#include "services/random.h"
#include "services/word_lists.h"

namespace playden {
namespace {

// Reads items until the file runs out; the last entry is the error code that ended it.
std::vector<std::string> itemsOf(std::string_view bytes, int max_items = 10) {
  // The loop also stops at max_items, so a reader that never reports the end still yields a finite
  // list; every case here ends with its error entry well before 10.
  TextFile file = TextFile::fromBytes(bytes);
  std::vector<std::string> items;
  for (int i = 0; i < max_items; ++i) {
    try {
      items.push_back(file.nextItem());
    } catch (const RunError& e) {
      // Only the first error is recorded because the loop breaks on it, so the last entry is
      // always the code, such as "error 62" after the final item.
      items.push_back("error " + std::to_string(e.code()));
      break;
    }
  }
  return items;
}

using Items = std::vector<std::string>;

TEST(TextFile, ItemsEndAtCommasAndLineEndsAndQuotesEncloseCommas) {
  const struct {
    std::string bytes;
    Items items;
  } cases[] = {
      {"cat\ndog\n", {"cat", "dog", "error 62"}},
      {"cat\r\ndog\r\n", {"cat", "dog", "error 62"}},
      {"  cat,dog , bird\n", {"cat", "dog", "bird", "error 62"}},
      {"\n\n   \r\n  the\n", {"the", "error 62"}},
      {"\"a, b\",c\n", {"a, b", "c", "error 62"}},
      {"\"said\" more,next", {"said", "next", "error 62"}},
      {"no final line end", {"no final line end", "error 62"}},
      {"\"unclosed quote\nnext\n", {"unclosed quote", "next", "error 62"}},
      {"", {"error 62"}},
      {"one\x1a"
       "after end mark\n",
       {"one", "error 62"}},
      {std::string("nul\0byte\n", 9), {std::string("nul\0byte", 8), "error 62"}},
      {"caf\xc3\xa9,\xc3\xbc"
       "ber\n",
       {pc("café"), pc("über"), "error 62"}},          // UTF-8
      {"caf\x82\n", {"caf\x82", "error 62"}},          // already PC characters
      {"\xef\xbb\xbfhello\n", {"hello", "error 62"}},  // byte-order mark
  };
  // The bytes are streamed on failure so the failing case is named. The expected lists show that
  // blank or space-only lines give no item, text after a closing quote up to the comma is dropped,
  // an unclosed quote ends at the line end, and Ctrl-Z ends the file even mid-line.
  for (const auto& c : cases) EXPECT_EQ(itemsOf(c.bytes), c.items) << c.bytes;
}

TEST(TextFile, AHugeLineGivesOneItemCutToTheLongestKept) {
  // 10u << 20 is 10,485,760 bytes. The reader keeps only kMaxItemLength of them as the first item
  // and must still find "next" after the line end, so the rest of the line is skipped rather than
  // read as further items.
  std::string huge(10u << 20, 'x');
  huge += "\nnext\n";
  const Items items = itemsOf(huge);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], std::string(TextFile::kMaxItemLength, 'x'));
  EXPECT_EQ(items[1], "next");
  EXPECT_EQ(items[2], "error 62");
}

class TextFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so two tests, or runs with
    // different seeds, never share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("playden-textfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream is a temporary, so it is closed and its text flushed before the statement ends,
  // before any later open looks at the file.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  // Opens `name` through the services, as a program does.
  std::string firstItemOf(const std::string& name) {
    HeadlessHost host;
    host.setDirectory(dir_.string());
    std::string result;
    // The error is caught inside the callback so that its code becomes the result text the test
    // compares.
    host.run({}, [&](Services& sv) {
      try {
        result = sv.openTextFile(name).nextItem();
      } catch (const RunError& e) {
        result = "error " + std::to_string(e.code());
      }
    });
    return result;
  }
  std::filesystem::path dir_;
};

TEST_F(TextFileOnDisk, BareNamesAreFoundWithoutRegardToCase) {
  write("tile1.wrd", "lower\n");
  write("SAIL2.WRD", "exact\n");
  write("Sail2.wrd", "other\n");
  // Upper-case TILE1.WRD finds tile1.wrd, a name that matches no file gives 53, and a name
  // stepping out with ../ gives 64.
  EXPECT_EQ(firstItemOf("TILE1.WRD"), "lower");
  EXPECT_EQ(firstItemOf("SAIL2.WRD"), "exact");  // the exact name wins
  EXPECT_EQ(firstItemOf("TILE3.WRD"), "error 53");
  EXPECT_EQ(firstItemOf("../tile1.wrd"), "error 64");  // a bare name cannot leave the folder
}

TEST_F(TextFileOnDisk, OnlyARegularFileIsAWordFileAndNothingElseBlocksOrReadsForEver) {
  ASSERT_EQ(mkfifo((dir_ / "PIPE.WRD").c_str(), 0600), 0);
  // Symlinks are judged by their targets: LINK.WRD reaches a regular file and reads, while the
  // /dev/zero link, the self loop and the dangling link all give 53, like the pipe and the folder.
  std::filesystem::create_symlink("/dev/zero", dir_ / "ZERO.WRD");
  std::filesystem::create_directory(dir_ / "FOLDER.WRD");
  std::filesystem::create_symlink("LOOP.WRD", dir_ / "LOOP.WRD");
  std::filesystem::create_symlink("MISSING.WRD", dir_ / "DANGLING.WRD");
  write("real.wrd", "word\n");
  std::filesystem::create_symlink("real.wrd", dir_ / "LINK.WRD");
  // A reader that blocked on the pipe or read /dev/zero for ever would be stopped here, and the
  // test with it.
  alarm(20);
  const struct {
    const char* name;
    const char* first_item;
  } cases[] = {{"PIPE.WRD", "error 53"},   {"pipe.wrd", "error 53"}, {"ZERO.WRD", "error 53"},
               {"FOLDER.WRD", "error 53"}, {"LOOP.WRD", "error 53"}, {"DANGLING.WRD", "error 53"},
               {"LINK.WRD", "word"}};
  for (const auto& c : cases) EXPECT_EQ(firstItemOf(c.name), c.first_item) << c.name;
  // alarm(0) cancels the pending signal once every case has returned, so it cannot fire during a
  // later test.
  alarm(0);
  try {
    // Called directly, readFolderFile refuses the pipe with a message naming the kind of file; the
    // test looks only for that phrase in what().
    readFolderFile(dir_.string(), "PIPE.WRD");
    ADD_FAILURE() << "a pipe was read";
  } catch (const RunError& e) {
    EXPECT_NE(std::string(e.what()).find("is a pipe, not a word file"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace playden

namespace playden {
namespace {

TEST(TextFile, AnyBytesGiveItemsThenErrorSixtyTwo) {
  // Random files built from the characters that matter to the reader, plus any byte.
  const char alphabet[] = {'"', ',', '\r', '\n', ' ', '\t', 'a', '\0', '\x1a', '\xc3', '\xa9', '\xff', '\xef'};
  Random random;
  // A fixed seed makes every run build the same 2000 files, so a failure repeats.
  random.seed(2024);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random.next() * 60);
    for (int i = 0; i < length; ++i) {
      // When next() is below 0.8 a byte is drawn from the alphabet, whose sizeof is 13 because a
      // brace list has no terminating NUL; otherwise any byte value is used.
      bytes += random.next() < 0.8f ? alphabet[static_cast<int>(random.next() * sizeof alphabet)]
                                    : static_cast<char>(random.next() * 256);
    }
    TextFile file = TextFile::fromBytes(bytes);
    int items = 0;
    try {
      // Up to length + 1 reads are tried, so reaching the end of the loop means more items than
      // bytes; ASSERT_LE ends the whole test at the first item longer than kMaxItemLength.
      for (; items <= length; ++items) ASSERT_LE(file.nextItem().size(), TextFile::kMaxItemLength);
      ADD_FAILURE() << "more items than bytes";
    } catch (const RunError& e) {
      // Whatever the bytes, the only error allowed is kReadPastEnd, the same end-of-items code the
      // table above expects.
      EXPECT_EQ(e.code(), error_code::kReadPastEnd);
    }
  }
}

TEST(TextFileEncode, ItemsWrittenReadBackTheSameAndQuotesGoOnlyWhereNeeded) {
  const struct {
    std::vector<std::string> items;
    const char* bytes;  // UTF-8, as saved
  } cases[] = {
      {{"cat", "dog"}, "cat\ndog\n"},
      {{"a, b", " lead", "trail ", ""}, "\"a, b\"\n\" lead\"\n\"trail \"\n\"\"\n"},
      {{"say \"hi\"", pc("café"), std::string(1, '\x7f')}, "say \"hi\"\ncafé\n⌂\n"},
  };
  for (const auto& c : cases) {
    // Each case checks the exact saved bytes, then reads them back item by item and expects
    // nothing left. The cases show quotes added only for a comma, a leading or trailing space or
    // an empty item, a quote inside an item left bare, and byte 0x7F saved as ⌂.
    const std::string bytes = TextFile::encode(c.items);
    EXPECT_EQ(bytes, c.bytes);
    TextFile file = TextFile::fromBytes(bytes);
    for (const std::string& item : c.items) EXPECT_EQ(file.nextItem(), item);
    EXPECT_FALSE(file.hasMoreItems());
  }
  // canEncode refuses an item that starts with a quote, holds a line end or Ctrl-Z, or is 256
  // characters long.
  for (const std::string& item : std::vector<std::string>{"\"quoted", "x\ny", std::string(256, 'a'), "a\x1a"}) {
    EXPECT_FALSE(TextFile::canEncode(item)) << item;
  }
}

// The names of a list's files, one rule for the hosts, the editor and the page: only the part
// after the last dot is replaced, and the name keeps its case.
TEST(WordListNames, ABackupAndAListSavedBesideAreNamedFromTheList) {
  const struct {
    std::string list, backup, beside;
  } cases[] = {
      {wordListFile(kTileLists, 1), "TILE1.BAK", "TILE1.NEW"},
      {wordListFile(kSailLists, 4), "SAIL4.BAK", "SAIL4.NEW"},
      {"tile2.wrd", "tile2.BAK", "tile2.NEW"},
      {"MY.LIST.WRD", "MY.LIST.BAK", "MY.LIST.NEW"},
      {"LIST", "LIST.BAK", "LIST.NEW"},
  };
  for (const auto& c : cases) {
    // A name without a dot gets the new extension appended, and a name with several dots keeps
    // everything before its last dot, as MY.LIST.WRD shows.
    EXPECT_EQ(backupName(c.list), c.backup) << c.list;
    EXPECT_EQ(besideName(c.list), c.beside) << c.list;
  }
}

}  // namespace
}  // namespace playden
