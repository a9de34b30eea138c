// Every bad input we know, run through the real SAILREAD on the headless host: what the user sees
// is what the bad-input table in docs/behaviour.md says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "services/charset.h"
#include "tests/sailread/sailread_player.h"

namespace playden::sailread_test {
namespace {

const std::string kMissing = "Word File missing . . . run SAILEDIT";
const std::string kTooShort = "Error type  62";
const std::string kPlays = "(the title, then the game)";

std::string words(int count, const std::string& separator = "\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += "word" + std::to_string(i) + separator;
  return text;
}

// Every byte but the end-of-file mark (Ctrl-Z), in a scrambled order.
std::string binary() {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) {
    const auto byte = static_cast<char>((i * 97 + i / 7) & 0xff);
    if (byte != '\x1a') bytes += byte;
  }
  return bytes;
}

TEST(SailreadBadInput, WordFilesEndAsTheTableSays) {
  const bool root = geteuid() == 0;  // root reads a file whatever its permissions say
  const struct {
    const char* what;
    std::function<void(const WordFolder&)> make;
    std::string shown;
  } cases[] = {
      {"missing", [](const WordFolder&) {}, kMissing},
      {"empty", [](const WordFolder& f) { f.write("SAIL1.WRD", ""); }, kTooShort},
      {"25 words", [](const WordFolder& f) { f.write("SAIL1.WRD", words(25)); }, kTooShort},
      {"binary", [](const WordFolder& f) { f.write("SAIL1.WRD", binary()); }, kPlays},
      {"binary with the end mark early", [](const WordFolder& f) {
         std::string bytes = binary();
         bytes[100] = '\x1a';
         f.write("SAIL1.WRD", bytes);
       }, kTooShort},
      {"a 10 MB line", [](const WordFolder& f) { f.write("SAIL1.WRD", std::string(10u << 20, 'x') + "\n" + words(25)); },
       kPlays},
      {"a NUL byte", [](const WordFolder& f) { f.write("SAIL1.WRD", std::string("nul\0byte\n", 9) + words(25)); }, kPlays},
      {"an unclosed quote", [](const WordFolder& f) { f.write("SAIL1.WRD", "\"open\n" + words(25)); }, kPlays},
      {"CRLF line ends", [](const WordFolder& f) { f.write("SAIL1.WRD", words(26, "\r\n")); }, kPlays},
      {"a byte-order mark", [](const WordFolder& f) { f.write("SAIL1.WRD", "\xEF\xBB\xBF" + words(26)); }, kPlays},
      {"a lower-case name", [](const WordFolder& f) { f.write("sail1.wrd", words(26)); }, kPlays},
      {"a symlink loop", [](const WordFolder& f) {
         std::filesystem::create_symlink("SAIL1.WRD", f.path() + "/SAIL1.WRD");
       }, kMissing},
      {"no permission", [](const WordFolder& f) {
         f.write("SAIL1.WRD", words(26));
         chmod((f.path() + "/SAIL1.WRD").c_str(), 0);
       }, root ? kPlays : kMissing},
      {"a pipe", [](const WordFolder& f) { mkfifo((f.path() + "/SAIL1.WRD").c_str(), 0600); }, kMissing},
      {"/dev/zero behind a symlink", [](const WordFolder& f) {
         std::filesystem::create_symlink("/dev/zero", f.path() + "/SAIL1.WRD");
       }, kMissing},
      {"a folder", [](const WordFolder& f) { std::filesystem::create_directory(f.path() + "/SAIL1.WRD"); }, kMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WordFolder folder;
    c.make(folder);
    HeadlessHost host("1");
    host.setDirectory(folder.path());
    alarm(20);  // a reader that blocked or read for ever would stop the test here
    const int status = runSailread(host);
    alarm(0);
    if (c.shown == kPlays) {
      EXPECT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
      EXPECT_EQ(host.rowText(15), "     Now, press a key to begin . . .");
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(host.rowText(1), c.shown);
    }
  }
}

TEST(SailreadBadInput, CommandTailsEndAsTheTableSays) {
  const struct {
    const char* tail;
    std::string shown;  // on row 1: the level's title, or the message
  } cases[] = {
      {"", errorMessage(39)},   {"0", errorMessage(39)},     {"5", errorMessage(39)},
      {"-1", errorMessage(39)}, {"two", errorMessage(39)},   {"2.5", "                ZORID  2"},
      {"2.6", "                ZORID  3"},                 {"40000", errorMessage(6)},
      {"1e309", errorMessage(6)},                            {"3 and more", "                ZORID  3"},
  };
  WordFolder folder;
  for (int level = 1; level <= 4; ++level) folder.writeWords("SAIL" + std::to_string(level) + ".WRD", levelWords(level));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
    HeadlessHost host(c.tail);
    host.setDirectory(folder.path());
    const int status = runSailread(host);
    EXPECT_EQ(host.rowText(1), c.shown);
    EXPECT_EQ(status, c.shown.rfind("Error", 0) == 0 ? 1 : -1) << "an error ends the program; a level plays on";
  }
}

}  // namespace
}  // namespace playden::sailread_test
