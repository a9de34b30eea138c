#include "services/host/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "services/errors.h"
#include "services/text_file.h"

namespace playden {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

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
    if (!sameNameIgnoringCase(name, bare_name)) continue;
    if (found.empty() || name < found.substr(directory.size() + 1)) found = directory + "/" + std::string(name);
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
constexpr std::string_view kNewFileMark = ".playden-";
}  // namespace

std::string newFileName(std::string_view name) {
  std::string hidden = ".";
  hidden += name;
  hidden += kNewFileMark;
  hidden += std::to_string(getpid());
  return hidden;
}

long newFileWriter(std::string_view name) {
  const std::size_t mark = name.rfind(kNewFileMark);
  if (name.empty() || name[0] != '.' || mark == std::string_view::npos) return 0;
  const std::string_view digits = name.substr(mark + kNewFileMark.size());
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return std::strtol(std::string(digits).c_str(), nullptr, 10);
}

bool writeNewFile(const std::string& path, std::string_view bytes, std::string& why) {
  ::unlink(path.c_str());  // the name is this process's own: whatever stands there is left over
  Descriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
  if (file.fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(file.fd) != 0) {
    why = std::strerror(errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

Placed placeNew(const std::string& temporary, const std::string& to) {
  int result = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
    result = ::link(temporary.c_str(), to.c_str());
    if (result == 0 || errno == EEXIST) {
      const int saved = errno;
      ::unlink(temporary.c_str());
      errno = saved;
    }
  }
  if (result == 0) return Placed::Done;
  const bool there = errno == EEXIST;
  const int saved = errno;
  ::unlink(temporary.c_str());
  errno = saved;
  return there ? Placed::AlreadyThere : Placed::Failed;
}

void removeNewFileLeftovers(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const long pid = newFileWriter(entry->d_name);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      ::unlink((folder + "/" + entry->d_name).c_str());
    }
  }
  closedir(dir);
}

void syncFolder(const std::string& folder) {
  Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) fsync(dir.fd);
}

namespace {
[[noreturn]] void cannotWrite(const std::string& what) { throw RunError(error_code::kFileAccess, what); }

// Writes the new file or says why it cannot.
void writeNewFileOrFail(const std::string& path, std::string_view bytes, const std::string& name) {
  if (std::string why; !writeNewFile(path, bytes, why)) cannotWrite(name + ": " + why);
}

// Renames `from` over `to`, removing `from` when it cannot.
void replace(const std::string& from, const std::string& to, const std::string& name) {
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  const std::string why = std::strerror(errno);
  ::unlink(from.c_str());
  cannotWrite(name + ": " + why);
}

// Why the file at `path` (named `name`) cannot be replaced, or "".
std::string replaceFault(const std::string& path, const std::string& name) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : name + ": " + std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return name + " is a link, not a word file";
  if (!S_ISREG(info.st_mode)) return name + " is " + kindOfFile(info.st_mode) + ", not a word file";
  if ((info.st_mode & 0222) == 0) return name + " is read-only";
  return "";
}

bool isReadOnly(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}
}  // namespace

std::string folderFileWriteFault(const std::string& folder, std::string_view bare_name) {
  const std::string found = findFileIgnoringCase(folder, bare_name);
  return found.empty() ? "" : replaceFault(found, found.substr(folder.size() + 1));
}

WordFileWritten writeFolderFile(const std::string& folder, std::string_view bare_name, std::string_view bytes,
                                WordFileWrite how) {
  const std::string found = findFileIgnoringCase(folder, bare_name);
  const std::string path = found.empty() ? folder + "/" + std::string(bare_name) : found;
  const std::string name = path.substr(folder.size() + 1);
  if (how == WordFileWrite::CreateOnly && !found.empty()) cannotWrite(name + " already exists");
  std::string old;
  if (!found.empty()) {
    if (const std::string fault = replaceFault(path, name); !fault.empty()) cannotWrite(fault);
    old = readFolderFile(folder, name);
    if (old.size() > TextFile::kMaxFileBytes) cannotWrite(name + " is too large to keep a backup of");
  }
  // The new file and the backup under hidden names first; a failure before the last rename
  // leaves the word file as it was.
  const std::string new_path = folder + "/" + newFileName(name);
  writeNewFileOrFail(new_path, bytes, name);
  WordFileWritten written = WordFileWritten::Created;
  if (!found.empty()) {
    const std::string backup = backupName(name);
    const std::string backup_at = findFileIgnoringCase(folder, backup);
    if (!backup_at.empty() && isReadOnly(backup_at)) {
      written = WordFileWritten::BackupReadOnly;  // someone keeps that backup on purpose
    } else {
      const std::string backup_path = folder + "/" + newFileName(backup);
      try {
        writeNewFileOrFail(backup_path, old, backup);
        replace(backup_path, backup_at.empty() ? folder + "/" + backup : backup_at, backup);
      } catch (const RunError&) {
        ::unlink(new_path.c_str());
        throw;
      }
      written = WordFileWritten::BackupKept;
    }
  }
  if (how == WordFileWrite::CreateOnly) {
    switch (placeNew(new_path, path)) {
      case Placed::Done: break;
      case Placed::AlreadyThere: cannotWrite(name + " already exists");
      case Placed::Failed: cannotWrite(name + ": " + std::strerror(errno));
    }
  } else {
    replace(new_path, path, name);
  }
  syncFolder(folder);
  removeNewFileLeftovers(folder);
  return written;
}

}  // namespace playden
