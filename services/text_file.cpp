#include "services/text_file.h"

#include <algorithm>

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
  file.cut_at_size_limit_ = bytes.size() > kMaxFileBytes;
  file.text_ = toPcCharset(bytes.substr(0, kMaxFileBytes));
  if (const auto eof = file.text_.find(kCtrlZ); eof != std::string::npos) file.text_.resize(eof);
  return file;
}

bool TextFile::hasMoreItems() const {
  std::size_t at = pos_;
  while (at < text_.size() && (isBlank(text_[at]) || isLineEnd(text_[at]))) ++at;
  return at < text_.size();
}

namespace {
bool mustBeQuoted(std::string_view item) {
  return item.empty() || item.find(',') != std::string_view::npos || isBlank(item.front()) || isBlank(item.back()) ||
         item.front() == '"';
}
}  // namespace

bool TextFile::canEncode(std::string_view item) {
  if (item.size() > kMaxItemLength) return false;
  for (const char c : item) {
    if (isLineEnd(c) || c == kCtrlZ) return false;
  }
  return !(mustBeQuoted(item) && item.find('"') != std::string_view::npos);
}

std::string TextFile::encode(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (mustBeQuoted(item)) {
      text += '"';
      text += item;
      text += '"';
    } else {
      text += item;
    }
    text += '\n';
  }
  return pcToUtf8(text);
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

}  // namespace playden
