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
  // One byte past the limit tells the reader that the file goes on beyond what it reads.
  constexpr std::size_t kMostBytes = TextFile::kMaxFileBytes + 1;
  std::string bytes;
  char piece[4096];
  while (bytes.size() < kMostBytes) {
    const ssize_t n = ::read(file.fd, piece, std::min(sizeof piece, kMostBytes - bytes.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RunError(error_code::kFileNotFound, path + ": " + std::strerror(errno));
    }
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  return bytes;
}

namespace {
[[noreturn]] void cannotWrite(const std::string& what) { throw RunError(error_code::kFileAccess, what); }

// Writes `bytes` into the new file `path`, flushed to the disk; on failure removes it and says why.
void writeNewFile(const std::string& path, std::string_view bytes, const std::string& name) {
  Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
  if (file.fd < 0) cannotWrite(name + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
      ::unlink(path.c_str());
      cannotWrite(name + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(file.fd) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(path.c_str());
    cannotWrite(name + ": " + why);
  }
}

// Renames `from` over `to`, removing `from` when it cannot.
void replace(const std::string& from, const std::string& to, const std::string& name) {
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  const std::string why = std::strerror(errno);
  ::unlink(from.c_str());
  cannotWrite(name + ": " + why);
}
}  // namespace

void writeFolderFile(const std::string& folder, std::string_view bare_name, std::string_view bytes) {
  const std::string found = findFileIgnoringCase(folder, bare_name);
  const std::string path = found.empty() ? folder + "/" + std::string(bare_name) : found;
  const std::string name = path.substr(folder.size() + 1);
  std::string old;
  if (!found.empty()) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) cannotWrite(name + ": " + std::strerror(errno));
    if (S_ISLNK(info.st_mode)) cannotWrite(name + " is a link, not a word file");
    if (!S_ISREG(info.st_mode)) cannotWrite(name + " is " + kindOfFile(info.st_mode) + ", not a word file");
    if ((info.st_mode & 0222) == 0) cannotWrite(name + " is read-only");
    old = readFolderFile(folder, name);
    if (old.size() > TextFile::kMaxFileBytes) cannotWrite(name + " is too large to keep a backup of");
  }
  // New files under hidden names of this process, in the same folder so that the renames stay on
  // one file system; a failure before the last rename leaves the word file as it was.
  const std::string mark = ".playden-" + std::to_string(getpid());
  const std::string new_path = folder + "/." + name + mark;
  writeNewFile(new_path, bytes, name);
  if (!found.empty()) {
    const std::size_t dot = name.rfind('.');
    const std::string backup = (dot == std::string::npos ? name : name.substr(0, dot)) + ".BAK";
    const std::string backup_path = folder + "/." + backup + mark;
    try {
      writeNewFile(backup_path, old, backup);
      replace(backup_path, folder + "/" + backup, backup);
    } catch (const RunError&) {
      ::unlink(new_path.c_str());
      throw;
    }
  }
  replace(new_path, path, name);
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) fsync(dir.fd);  // the renames reach the disk too
}

}  // namespace playden
