#include "services/host/word_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "services/errors.h"
#include "services/host/folder_files.h"

namespace playden {

namespace {

std::string reason() { return std::strerror(errno); }

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folders of `place.folder` below its base, private to the user as the XDG base
// directories are. The base itself must exist: a home folder that is not there is a mistake to
// report, not a folder to make.
bool makeFolders(const WordFolderPlace& place, std::string& error) {
  if (!isFolder(place.base)) {
    error = "the " + place.base_kind + " " + place.base + " does not exist, so there is no place for the word folder";
    return false;
  }
  for (std::size_t slash = place.folder.find('/', place.base.size() + 1);; slash = place.folder.find('/', slash + 1)) {
    const std::string sofar = place.folder.substr(0, slash);
    if (mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + sofar + ": " + reason();
      return false;
    }
    if (slash == std::string::npos) break;
  }
  if (!isFolder(place.folder)) {
    error = place.folder + " is not a folder";
    return false;
  }
  return true;
}

// An empty regular file holds no list: nobody's work is lost by putting the sample there.
bool isEmptyFile(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace

WordFolderPlace userWordFolder(const char* xdg_data_home, const char* home, std::string& error) {
  const bool have_home = home != nullptr && home[0] == '/';
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
    // The XDG rules let a program make its data folder, but only where a home stands to hold it.
    const std::string data = xdg_data_home;
    const std::string inside = have_home ? std::string(home) + "/" : std::string();
    const bool in_home = have_home && data.compare(0, inside.size(), inside) == 0;
    if (in_home) return {home, "home folder", data + "/playden/words"};
    return {data, "data folder (XDG_DATA_HOME)", data + "/playden/words"};
  }
  if (have_home) return {home, "home folder", std::string(home) + "/.local/share/playden/words"};
  error = "neither XDG_DATA_HOME nor HOME names a folder";
  return {};
}

WordFolderReport fillWordFolder(const WordFolderPlace& place, const std::string& samples) {
  WordFolderReport report;
  if (!makeFolders(place, report.error)) return report;
  removeNewFileLeftovers(place.folder);
  DIR* dir = opendir(samples.c_str());
  if (dir == nullptr) {
    report.missing.push_back("every sample: no sample word files in " + samples + ": " + reason());
    return report;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (stat((samples + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    // The games take a list under any case of its name, so the sample yields to every one.
    const std::string there = findFileIgnoringCase(place.folder, name);
    const bool empty = !there.empty() && isEmptyFile(there);
    if (!there.empty() && !empty) continue;
    std::string bytes;
    try {
      bytes = readFolderFile(samples, name);
    } catch (const RunError& error) {
      report.missing.push_back(name + ": " + error.detail());
      continue;
    }
    const std::string temporary = place.folder + "/" + newFileName(name);
    if (std::string why; !writeNewFile(temporary, bytes, why)) {
      report.missing.push_back(name + ": " + why);
      continue;
    }
    if (empty) {
      if (rename(temporary.c_str(), there.c_str()) == 0) {
        report.copied.push_back(name);
      } else {
        report.missing.push_back(name + ": " + reason());
        unlink(temporary.c_str());
      }
      continue;
    }
    switch (placeNew(temporary, place.folder + "/" + name)) {
      case Placed::Done: report.copied.push_back(name); break;
      case Placed::AlreadyThere: break;  // made meanwhile: the user's, whatever it holds
      case Placed::Failed: report.missing.push_back(name + ": " + reason()); break;
    }
  }
  if (!report.copied.empty()) syncFolder(place.folder);
  return report;
}

}  // namespace playden
