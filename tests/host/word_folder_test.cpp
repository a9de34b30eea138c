// The user's own word folder: where it is, its first filling with the samples, and that what the
// user changed or added there is never touched; then the `playden` command that prepares it, run
// as a user would with a home of its own.
#include "services/host/word_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/word_folder.h"

namespace playden {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;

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
    const char* base;  // what must exist already: nothing above the word folder is made but below it
  } cases[] = {
      {"/data", "/home/ann", "/data/playden/words", "/data"},
      {"/home/ann/data", "/home/ann", "/home/ann/data/playden/words", "/home/ann"},
      {"/home/anne", "/home/ann", "/home/anne/playden/words", "/home/anne"},
      {nullptr, "/home/ann", "/home/ann/.local/share/playden/words", "/home/ann"},
      {"", "/home/ann", "/home/ann/.local/share/playden/words", "/home/ann"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/playden/words", "/home/ann"},  // not absolute: ignored
      {nullptr, nullptr, "", ""},
      {nullptr, "relative", "", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    const WordFolderPlace place = userWordFolder(c.xdg, c.home, error);
    EXPECT_EQ(place.folder, c.folder) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(place.base, c.base) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(error.empty(), c.folder[0] != '\0');
  }
}

TEST(WordFolder, FirstStartFillsItAndLaterStartsOnlyAddWhatIsMissing) {
  TempFolder temp;
  const fs::path samples = temp.path / "samples", folder = temp.path / "home/.local/share/playden/words";
  const WordFolderPlace place{(temp.path / "home").string(), "home folder", folder.string()};
  fs::create_directories(samples);
  fs::create_directory(temp.path / "home");
  for (const char* name : {"SAIL1.WRD", "TILE1.WRD", "TILE2.WRD"})
    writeFile(samples / name, std::string(name) + " sample\n");

  WordFolderReport report = fillWordFolder(place, samples.string());
  ASSERT_EQ(report.error, "");
  EXPECT_EQ(report.copied, (std::vector<std::string>{"SAIL1.WRD", "TILE1.WRD", "TILE2.WRD"}));
  EXPECT_EQ(readFile(folder / "TILE1.WRD"), "TILE1.WRD sample\n");
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << "made private";

  // The parent's own list, a new file, and a sample removed by hand.
  writeFile(folder / "TILE1.WRD", "cat\ndog\n");
  writeFile(folder / "MINE.WRD", "mine\n");
  fs::remove(folder / "TILE2.WRD");
  writeFile(samples / "TILE1.WRD", "an upgraded sample\n");
  report = fillWordFolder(place, samples.string());
  ASSERT_EQ(report.error, "");
  EXPECT_EQ(report.copied, std::vector<std::string>{"TILE2.WRD"});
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
  WordFolderReport report =
      fillWordFolder({temp.path.string(), "home folder", (temp.path / "a-file/words").string()}, samples.string());
  EXPECT_NE(report.error.find("a-file"), std::string::npos) << report.error;

  report = fillWordFolder({temp.path.string(), "home folder", (temp.path / "words").string()},
                          (temp.path / "none").string());
  EXPECT_EQ(report.error, "") << "the folder is there to play in all the same";
  ASSERT_EQ(report.missing.size(), 1u);
  EXPECT_NE(report.missing[0].find("no sample word files"), std::string::npos) << report.missing[0];
  EXPECT_TRUE(fs::is_directory(temp.path / "words"));
}

// --- `playden` itself, started with a home of its own -----------------------------------------

struct Started {
  int status = -1;
  std::string out, err;
};

// Runs `playden ARGS` from the root folder with HOME set to `home` and XDG_DATA_HOME empty.
// `before` is shell run first in the same process (a limit, say); `launch` is what starts it.
Started playden(const fs::path& home, const std::string& args, const std::string& before = "",
                const std::string& launch = "'" PLAYDEN_COMMAND "'") {
  const TempFolder logs;
  const std::string command = "cd / && export HOME='" + home.string() + "' XDG_DATA_HOME=; " + before + " exec " +
                              launch + " " + args + " 2>'" + (logs.path / "err").string() + "'";
  Started run;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) run.out.append(buffer, n);
  const int raw = pclose(out);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  run.err = readFile(logs.path / "err");
  return run;
}

// A mount namespace of its own, where /proc or a folder can be changed for one command without
// touching the machine: as root, or as a user where user namespaces are allowed.
bool haveMountNamespace() { return std::system("unshare -r -m true >/dev/null 2>&1") == 0; }
std::string inMountNamespace(const std::string& setup) {
  return "unshare -r -m sh -c '" + setup + " && exec \"$0\" \"$@\"' '" PLAYDEN_COMMAND "'";
}

const fs::path kSamples = fs::path(PLAYDEN_COMMAND).parent_path() / "../share/playden/words";
const char* const kSampleNames[] = {"SAIL1.WRD", "SAIL2.WRD", "SAIL3.WRD", "SAIL4.WRD",
                                    "TILE1.WRD", "TILE2.WRD", "TILE3.WRD", "TILE4.WRD"};

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlaydenCommand, PreparesTheFolderAndSaysWhereItIs) {
  TempFolder home;
  const fs::path folder = home.path / ".local/share/playden/words";
  for (int start = 1; start <= 2; ++start) {
    const Started run = playden(home.path, "--word-folder");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, folder.string() + "\n");
    EXPECT_EQ(run.err, "");
    if (start == 1) {
      for (const char* name : kSampleNames) EXPECT_EQ(readFile(folder / name), readFile(kSamples / name)) << name;
      writeFile(folder / "TILE1.WRD", "changed\n");
    }
  }
  EXPECT_EQ(readFile(folder / "TILE1.WRD"), "changed\n") << "the second start kept the change";
}

TEST(PlaydenCommand, AParentsListUnderAnyCaseOfItsNameIsTheOneLeft) {
  TempFolder home;
  const fs::path folder = home.path / ".local/share/playden/words";
  fs::create_directories(folder);
  writeFile(folder / "sail1.wrd", "the parent's list\n");
  writeFile(folder / "Tile2.Wrd", "another\n");
  const Started run = playden(home.path, "--word-folder");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"SAIL2.WRD", "SAIL3.WRD", "SAIL4.WRD", "TILE1.WRD", "TILE3.WRD",
                                                       "TILE4.WRD", "Tile2.Wrd", "sail1.wrd"}));
  EXPECT_EQ(readFile(folder / "sail1.wrd"), "the parent's list\n");
}

TEST(PlaydenCommand, AStartCutShortLeavesNoPartialWordFileAndTheNextStartMendsEmptyOnes) {
  TempFolder home;
  const fs::path folder = home.path / ".local/share/playden/words";
  fs::create_directories(folder);
  writeFile(folder / "TILE2.WRD", "");  // what a start cut short used to leave
  writeFile(folder / "tile3.wrd", "");
  writeFile(folder / "TILE4.WRD", "the parent's\n");

  // No file may grow: the first write of a sample kills the start (SIGXFSZ), as a power cut would.
  const Started cut = playden(home.path, "--word-folder", "ulimit -f 0;");
  ASSERT_GT(cut.status, 128) << "the start was not cut short";
  for (const std::string& name : namesIn(folder)) {
    if (name[0] == '.') continue;  // the copy being written, under its temporary name
    EXPECT_TRUE(name == "TILE2.WRD" || name == "tile3.wrd" || name == "TILE4.WRD") << name << " stands half-made";
  }

  const Started next = playden(home.path, "--word-folder");
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"SAIL1.WRD", "SAIL2.WRD", "SAIL3.WRD", "SAIL4.WRD", "TILE1.WRD",
                                                       "TILE2.WRD", "TILE4.WRD", "tile3.wrd"}))
      << "what the cut start left is gone";
  EXPECT_EQ(readFile(folder / "SAIL1.WRD"), readFile(kSamples / "SAIL1.WRD"));
  EXPECT_EQ(readFile(folder / "TILE2.WRD"), readFile(kSamples / "TILE2.WRD")) << "an empty file holds no list";
  EXPECT_EQ(readFile(folder / "tile3.wrd"), readFile(kSamples / "TILE3.WRD"));
  EXPECT_EQ(readFile(folder / "TILE4.WRD"), "the parent's\n");
}

TEST(PlaydenCommand, AHomeFolderThatDoesNotExistIsReportedAndNothingIsMade) {
  TempFolder temp;
  const Started run = playden(temp.path / "gone/ann", "--word-folder");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "playden: the home folder " + (temp.path / "gone/ann").string() +
                         " does not exist, so there is no place for the word folder\n");
  EXPECT_FALSE(fs::exists(temp.path / "gone"));
}

TEST(PlaydenCommand, AReadOnlyWordFolderWithASampleMissingStillStartsTheMenu) {
  if (!haveMountNamespace()) GTEST_SKIP() << "no mount namespace to make a read-only folder in";
  TempFolder home;
  const fs::path folder = home.path / ".local/share/playden/words";
  ASSERT_EQ(playden(home.path, "--word-folder").status, 0);
  fs::remove(folder / "SAIL1.WRD");
  const std::string read_only =
      "mount --bind " + folder.string() + " " + folder.string() + " && mount -o remount,bind,ro " + folder.string();
  // With no display, the launcher's own complaint shows that playden went on to start it.
  const Started run = playden(home.path, "", "unset DISPLAY WAYLAND_DISPLAY;", inMountNamespace(read_only));
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("playden: a sample word file could not be put in " + folder.string() +
                         ": SAIL1.WRD: Read-only file system\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("PLAYDEN: no display available"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder / "SAIL1.WRD"));
}

TEST(PlaydenCommand, StartedThroughPathWhereProcIsNotMountedFindsItsFolder) {
  if (!haveMountNamespace()) GTEST_SKIP() << "no mount namespace to hide /proc in";
#ifdef PLAYDEN_ADDRESS_SANITIZER
  // Its run-time reads its options and, at the end, the threads from /proc: without /proc an
  // instrumented program cannot end well, whatever it does itself.
  GTEST_SKIP() << "the address sanitizer needs /proc";
#endif
  TempFolder home;
  const std::string no_proc =
      "mount -t tmpfs none /proc && PATH=/nowhere::" + fs::path(PLAYDEN_COMMAND).parent_path().string();
  const Started run =
      playden(home.path, "--word-folder", "", "unshare -r -m sh -c '" + no_proc + " && exec playden \"$@\"' playden");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, (home.path / ".local/share/playden/words").string() + "\n");
}

TEST(PlaydenCommand, TheEditorsLowerCaseNamesStartTheEditorsInTheWordFolder) {
  TempFolder home, links;
  const struct {
    const char* name;
    const char* program;
  } names[] = {{"tileedit", "TILEEDIT"}, {"sailedit", "SAILEDIT"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.name);
    const fs::path link = links.path / n.name;
    fs::create_symlink(PLAYDEN_COMMAND, link);
    const std::string launch = "'" + link.string() + "'";
    EXPECT_EQ(playden(home.path, "--word-folder", "", launch).out,
              (home.path / ".local/share/playden/words").string() + "\n");
    EXPECT_EQ(playden(home.path, "--help", "", launch).out.rfind(std::string(n.name) + " version ", 0), 0u);
    // With no display, the editor's own complaint shows that it was the editor that started.
    const Started run = playden(home.path, "2", "unset DISPLAY WAYLAND_DISPLAY;", launch);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(std::string(n.program) + ": no display available"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace playden
