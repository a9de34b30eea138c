// `playden`: the launcher menu started in the user's own word folder, from a desktop menu or a
// terminal anywhere; under its other names `tileedit` and `sailedit` (links to it), the word-list
// editors started there. It makes the folder on the first start, fills in the sample word files that
// are missing there (never touching the user's), and then becomes the launcher PLAYDEN, which sits
// next to it. `PLAYDEN` started by hand still runs in whatever folder it is started in.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "playden_version.h"
#include "services/host/child_process.h"
#include "services/host/word_folder.h"

namespace {

constexpr const char* kUsage =
    "usage: playden [banner]\n"
    "       playden --word-folder\n"
    "  Starts the PLAYDEN menu in your own word folder, $XDG_DATA_HOME/playden/words\n"
    "  (~/.local/share/playden/words unless XDG_DATA_HOME says otherwise). The first start makes\n"
    "  it and copies in the sample word files; files you change or add there are never touched.\n"
    "  A word file is plain text, one word a line: 20 words for TILEHUNT, 26 for SAILREAD.\n"
    "  --word-folder makes and fills the folder, prints its path and ends.\n";

// What each name of this command starts in the word folder.
struct StartedAs {
  const char* command;  // the name it was started by
  const char* program;  // the program beside it that it becomes
  const char* usage;
};
constexpr StartedAs kStarts[] = {
    {"playden", "PLAYDEN", kUsage},
    {"tileedit", "TILEEDIT",
     "usage: tileedit [level]\n"
     "       tileedit --word-folder\n"
     "  Starts TILEEDIT, the editor of the word-boxes lists TILE1.WRD to TILE4.WRD, in your own\n"
     "  word folder (see playden --help). Without a level it asks for one.\n"},
    {"sailedit", "SAILEDIT",
     "usage: sailedit [level]\n"
     "       sailedit --word-folder\n"
     "  Starts SAILEDIT, the editor of the reading lists SAIL1.WRD to SAIL4.WRD, in your own word\n"
     "  folder (see playden --help). Without a level it asks for one.\n"},
};

// The row of the name it was started by; any other name (a copy, a renamed link) is `playden`.
const StartedAs& startedAs(const char* argv0) {
  std::string name = argv0;
  name.erase(0, name.rfind('/') + 1);
  for (const StartedAs& start : kStarts) {
    if (name == start.command) return start;
  }
  return kStarts[0];
}

// The folder playden was started from, where PLAYDEN is too: from /proc, or where /proc is not
// mounted (a bare chroot or container), from the path it was started by, looked up on PATH as
// a shell does for a bare name. "" when nothing tells.
std::string programsFolder(const char* argv0) {
  std::string folder = playden::executableDirectory();
  if (!folder.empty()) return folder;
  std::string started = argv0;
  if (started.find('/') == std::string::npos) {
    const char* path = std::getenv("PATH");
    const std::string search = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::string found;
    for (std::size_t from = 0; found.empty() && from <= search.size();) {
      std::size_t colon = search.find(':', from);
      if (colon == std::string::npos) colon = search.size();
      const std::string dir = colon == from ? "." : search.substr(from, colon - from);  // empty: here
      const std::string candidate = dir + "/" + started;
      struct stat info {};
      if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
        found = candidate;
      }
      from = colon + 1;
    }
    started = found;
  }
  char resolved[PATH_MAX];
  if (started.empty() || realpath(started.c_str(), resolved) == nullptr) return {};
  folder = resolved;
  folder.erase(folder.rfind('/'));
  return folder;
}

// The sample word files: in share/ beside the programs' folder (/usr/games and /usr/share, or a
// build's bin/ and share/).
std::string samplesFolder(const std::string& programs) { return programs + "/../share/playden/words"; }

}  // namespace

int main(int argc, char** argv) {
  const StartedAs& start = startedAs(argv[0]);
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::cout << start.command << " version " << playden::kVersion << "\n" << start.usage;
    return 0;
  }
  if (first == "--version") {
    std::cout << start.command << " version " << playden::kVersion << "\n";
    return 0;
  }
  std::string error;
  const playden::WordFolderPlace place =
      playden::userWordFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
  if (place.folder.empty()) {
    std::cerr << "playden: " << error << "\n";
    return 1;
  }
  const std::string& folder = place.folder;
  const std::string programs = programsFolder(argv[0]);
  if (programs.empty()) {
    std::cerr << "playden: cannot tell which folder it was started from\n";
    return 1;
  }
  const playden::WordFolderReport report = playden::fillWordFolder(place, samplesFolder(programs));
  if (!report.error.empty()) {
    std::cerr << "playden: " << report.error << "\n";
    return 1;
  }
  // A sample that could not be put in stops nothing: its game says its list is missing.
  for (const std::string& missing : report.missing) {
    std::cerr << "playden: a sample word file could not be put in " << folder << ": " << missing << "\n";
  }
  if (first == "--word-folder") {
    std::cout << folder << "\n";
    return 0;
  }
  if (chdir(folder.c_str()) != 0) {
    std::cerr << "playden: cannot enter " << folder << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const std::string launcher = programs + "/" + start.program;
  std::vector<char*> args{const_cast<char*>(launcher.c_str())};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execv(launcher.c_str(), args.data());
  std::cerr << "playden: cannot start " << launcher << ": " << std::strerror(errno) << "\n";
  return 1;
}
