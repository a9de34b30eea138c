#include "services/host/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "services/errors.h"
#include "services/text_file.h"

namespace playden {

std::string findFileIgnoringCase(const std::string& directory, std::string_view bare_name) {
  // Looked up without opening anything: opening a pipe would wait for a writer.
  const std::string exact = directory + "/" + std::string(bare_name);
  struct stat info {};
  if (::stat(exact.c_str(), &info) == 0 || errno != ENOENT) return exact;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != bare_name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same =
          std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(bare_name[i]));
    }
    if (same && (found.empty() || name < found.substr(directory.size() + 1)))
      found = directory + "/" + std::string(name);
  }
  closedir(dir);
  return found;
}

namespace {
// What a name that is no word file turns out to be, for the error's detail.
const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Closes the descriptor however the reading ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};
}  // namespace

std::string readFolderFile(const std::string& folder, std::string_view bare_name) {
  const std::string path = findFileIgnoringCase(folder, bare_name);
  if (path.empty()) throw RunError(error_code::kFileNotFound, std::string(bare_name));
  // Only a regular file is a word file. The name is opened without blocking (a pipe would wait
  // for a writer for ever) and looked at before anything is read (a device may never end). What
  // is not a word file is reported as missing: the program's handler then says to make one.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) throw RunError(error_code::kFileNotFound, path + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(file.fd, &info) != 0) throw RunError(error_code::kFileNotFound, path + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) {
    throw RunError(error_code::kFileNotFound, path + " is " + kindOfFile(info.st_mode) + ", not a word file");
  }
  // Read in pieces: word files are small, and setting aside the largest size up front costs
  // tens of milliseconds at every open.
  std::string bytes;
  char piece[4096];
  while (bytes.size() < TextFile::kMaxFileBytes) {
    const ssize_t n = ::read(file.fd, piece, std::min(sizeof piece, TextFile::kMaxFileBytes - bytes.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RunError(error_code::kFileNotFound, path + ": " + std::strerror(errno));
    }
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace playden
