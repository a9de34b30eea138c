// The user's own word folder: where it is, its first filling with the samples, and that what the
// user changed or added there is never touched; then the `playden` command that prepares it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/host/word_folder.h"

namespace playden {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string name = (fs::temp_directory_path() / "playden-words-XXXXXX").string();
    path = mkdtemp(name.data());
  }
  ~TempFolder() { fs::remove_all(path); }
};

TEST(WordFolder, FollowsXdgDataHomeThenHome) {
  const struct {
    const char* xdg;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data", "/home/ann", "/data/playden/words"},
      {nullptr, "/home/ann", "/home/ann/.local/share/playden/words"},
      {"", "/home/ann", "/home/ann/.local/share/playden/words"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/playden/words"},  // not absolute: ignored
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(userWordFolder(c.xdg, c.home, error), c.folder) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(error.empty(), c.folder[0] != '\0');
  }
}

TEST(WordFolder, FirstStartFillsItAndLaterStartsOnlyAddWhatIsMissing) {
  TempFolder temp;
  const fs::path samples = temp.path / "samples", folder = temp.path / "home/.local/share/playden/words";
  fs::create_directories(samples);
  for (const char* name : {"SAIL1.WRD", "TILE1.WRD", "TILE2.WRD"}) writeFile(samples / name, std::string(name) + " sample\n");

  std::vector<std::string> copied;
  std::string error;
  ASSERT_TRUE(fillWordFolder(folder.string(), samples.string(), copied, error)) << error;
  EXPECT_EQ(copied, (std::vector<std::string>{"SAIL1.WRD", "TILE1.WRD", "TILE2.WRD"}));
  EXPECT_EQ(readFile(folder / "TILE1.WRD"), "TILE1.WRD sample\n");
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << "made private";

  // The parent's own list, a new file, and a sample removed by hand.
  writeFile(folder / "TILE1.WRD", "cat\ndog\n");
  writeFile(folder / "MINE.WRD", "mine\n");
  fs::remove(folder / "TILE2.WRD");
  writeFile(samples / "TILE1.WRD", "an upgraded sample\n");
  copied.clear();
  ASSERT_TRUE(fillWordFolder(folder.string(), samples.string(), copied, error)) << error;
  EXPECT_EQ(copied, std::vector<std::string>{"TILE2.WRD"});
  EXPECT_EQ(readFile(folder / "TILE1.WRD"), "cat\ndog\n");
  EXPECT_EQ(readFile(folder / "MINE.WRD"), "mine\n");
  EXPECT_EQ(readFile(folder / "TILE2.WRD"), "TILE2.WRD sample\n");
}

TEST(WordFolder, ProblemsAreReportedNotHidden) {
  TempFolder temp;
  const fs::path samples = temp.path / "samples";
  fs::create_directories(samples);
  writeFile(samples / "TILE1.WRD", "x\n");
  writeFile(temp.path / "a-file", "");
  std::vector<std::string> copied;
  std::string error;
  EXPECT_FALSE(fillWordFolder((temp.path / "a-file/words").string(), samples.string(), copied, error));
  EXPECT_NE(error.find("a-file"), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(fillWordFolder((temp.path / "words").string(), (temp.path / "none").string(), copied, error));
  EXPECT_NE(error.find("no sample word files"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(temp.path / "words")) << "the folder is there to play in all the same";
}

TEST(WordFolder, PlaydenCommandPreparesTheFolderAndSaysWhereItIs) {
  TempFolder temp;
  const std::string command = "HOME='" + temp.path.string() + "' XDG_DATA_HOME= '" PLAYDEN_COMMAND "' --word-folder";
  for (int start = 1; start <= 2; ++start) {
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[512] = {};
    const bool got = fgets(line, sizeof line, out) != nullptr;
    EXPECT_EQ(pclose(out), 0);
    ASSERT_TRUE(got);
    const fs::path folder = temp.path / ".local/share/playden/words";
    EXPECT_EQ(std::string(line), folder.string() + "\n");
    EXPECT_TRUE(fs::exists(folder / "TILE1.WRD"));
    EXPECT_TRUE(fs::exists(folder / "SAIL4.WRD"));
    if (start == 1) writeFile(folder / "TILE1.WRD", "changed\n");
    if (start == 2) {
      EXPECT_EQ(readFile(folder / "TILE1.WRD"), "changed\n") << "the second start kept the change";
    }
  }
}

}  // namespace
}  // namespace playden
