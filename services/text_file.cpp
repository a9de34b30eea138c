#include "services/text_file.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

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

TextFile TextFile::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RunError(error_code::kFileNotFound, path);
  // Read in pieces: word files are small, and setting aside the largest size up front costs
  // tens of milliseconds at every open.
  std::string bytes;
  char piece[4096];
  while (bytes.size() < kMaxFileBytes && in.read(piece, sizeof piece).gcount() > 0) {
    bytes.append(piece, std::min(static_cast<std::size_t>(in.gcount()), kMaxFileBytes - bytes.size()));
  }
  if (in.bad()) throw RunError(error_code::kFileNotFound, path);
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
  const std::string exact = directory + "/" + std::string(bare_name);
  if (std::ifstream(exact).good()) return exact;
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
