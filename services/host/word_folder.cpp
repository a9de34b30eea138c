#include "services/host/word_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace playden {

namespace {

std::string reason() { return std::strerror(errno); }

// mkdir -p, with new folders private to the user as the XDG base directories are.
bool makeFolders(const std::string& path, std::string& error) {
  std::string sofar;
  std::size_t at = 0;
  while (at != std::string::npos) {
    const std::size_t slash = path.find('/', at + 1);
    sofar = path.substr(0, slash);
    at = slash;
    if (sofar.empty()) continue;
    if (mkdir(sofar.c_str(), 0700) == 0 || errno == EEXIST) continue;
    error = "cannot make ";
    error += sofar;
    error += ": ";
    error += reason();
    return false;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = path;
    error += " is not a folder";
    return false;
  }
  return true;
}

enum class Copy { Made, AlreadyThere, Failed };

// Copies `from` to `to` unless `to` exists: O_EXCL makes sure no file is ever overwritten, even
// one that appears meanwhile. A copy cut short is removed.
Copy copyNew(const std::string& from, const std::string& to, std::string& error) {
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    if (errno == EEXIST) return Copy::AlreadyThere;
    error = to + ": " + reason();
    return Copy::Failed;
  }
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = from + ": " + reason();
    close(out);
    unlink(to.c_str());
    return Copy::Failed;
  }
  char buffer[8192];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || write(out, buffer, static_cast<std::size_t>(n)) != n) {
      ok = false;
      break;
    }
  }
  if (close(out) != 0) ok = false;
  close(in);
  if (ok) return Copy::Made;
  error = to + ": " + reason();
  unlink(to.c_str());
  return Copy::Failed;
}

}  // namespace

std::string userWordFolder(const char* xdg_data_home, const char* home, std::string& error) {
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/playden/words";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/playden/words";
  error = "neither XDG_DATA_HOME nor HOME names a folder";
  return "";
}

bool fillWordFolder(const std::string& folder, const std::string& samples, std::vector<std::string>& copied,
                    std::string& error) {
  if (!makeFolders(folder, error)) return false;
  DIR* dir = opendir(samples.c_str());
  if (dir == nullptr) {
    error = "no sample word files in " + samples + ": " + reason();
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (stat((samples + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  bool all = true;
  for (const std::string& name : names) {
    std::string failed;
    switch (copyNew(samples + "/" + name, folder + "/" + name, failed)) {
      case Copy::Made: copied.push_back(name); break;
      case Copy::AlreadyThere: break;  // the user's, whatever it holds
      case Copy::Failed:
        if (!error.empty()) error += "; ";
        error += failed;
        all = false;
        break;
    }
  }
  return all;
}

}  // namespace playden
