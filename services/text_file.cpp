#include "services/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "services/charset.h"
#include "services/errors.h"

namespace playden {

namespace {
constexpr char kCtrlZ = 0x1a;  // DOS end-of-file mark
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

TextFile TextFile::fromBytes(std::string_view bytes) {
  TextFile file;
  file.text_ = toPcCharset(bytes);
  if (const auto eof = file.text_.find(kCtrlZ); eof != std::string::npos) file.text_.resize(eof);
  return file;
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

TextFile TextFile::open(const std::string& path) {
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
  while (bytes.size() < kMaxFileBytes) {
    const ssize_t n = ::read(file.fd, piece, std::min(sizeof piece, kMaxFileBytes - bytes.size()));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw RunError(error_code::kFileNotFound, path + ": " + std::strerror(errno));
    }
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  return fromBytes(bytes);
}

std::string TextFile::nextItem() {
  const std::size_t n = text_.size();
  while (pos_ < n && (isBlank(text_[pos_]) || isLineEnd(text_[pos_]))) ++pos_;
  if (pos_ >= n) throw RunError(error_code::kReadPastEnd);
  std::string item;
  auto keep = [&](char c) {
    if (item.size() < kMaxItemLength) item += c;
  };
  if (text_[pos_] == '"') {
    ++pos_;
    while (pos_ < n && text_[pos_] != '"' && !isLineEnd(text_[pos_])) keep(text_[pos_++]);
    if (pos_ < n && text_[pos_] == '"') ++pos_;
    // Whatever follows the closing quote up to the separator is not part of the item.
    while (pos_ < n && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
  } else {
    while (pos_ < n && text_[pos_] != ',' && !isLineEnd(text_[pos_])) keep(text_[pos_++]);
    while (!item.empty() && isBlank(item.back())) item.pop_back();
  }
  if (pos_ < n && text_[pos_] == ',') ++pos_;
  return item;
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
    if (name.size() != bare_name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(name[i])) ==
             std::tolower(static_cast<unsigned char>(bare_name[i]));
    }
    if (same && (found.empty() || name < found.substr(directory.size() + 1))) found = directory + "/" + std::string(name);
  }
  closedir(dir);
  return found;
}

}  // namespace playden
