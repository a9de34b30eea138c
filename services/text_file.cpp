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

namespace {
// An item as encode() writes it, in PC characters: quoted where it must be.
std::string quoted(const std::string& item) {
  if (!mustBeQuoted(item)) return item;
  std::string text = "\"";
  text += item;
  text += '"';
  return text;
}
}  // namespace

std::string TextFile::encode(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    text += quoted(item);
    text += '\n';
  }
  return pcToUtf8(text);
}

namespace {
// Reads the item that starts at or after `pos` in `text` (PC characters) and moves `pos` past it
// and its separator. `begin` and `end` are where the item's own characters stand, from its first
// character (or quote) to its separator. False past the last item.
bool readItem(std::string_view text, std::size_t& pos, std::string& item, std::size_t& begin, std::size_t& end) {
  const std::size_t n = text.size();
  while (pos < n && (isBlank(text[pos]) || isLineEnd(text[pos]))) ++pos;
  if (pos >= n) return false;
  begin = pos;
  item.clear();
  auto keep = [&](char c) {
    if (item.size() < TextFile::kMaxItemLength) item += c;
  };
  if (text[pos] == '"') {
    ++pos;
    while (pos < n && text[pos] != '"' && !isLineEnd(text[pos])) keep(text[pos++]);
    if (pos < n && text[pos] == '"') ++pos;
    // Whatever follows the closing quote up to the separator is not part of the item.
    while (pos < n && text[pos] != ',' && !isLineEnd(text[pos])) ++pos;
  } else {
    while (pos < n && text[pos] != ',' && !isLineEnd(text[pos])) keep(text[pos++]);
    while (!item.empty() && isBlank(item.back())) item.pop_back();
  }
  end = pos;
  if (pos < n && text[pos] == ',') ++pos;
  return true;
}
}  // namespace

std::string TextFile::nextItem() {
  std::string item;
  std::size_t begin = 0, end = 0;
  if (!readItem(text_, pos_, item, begin, end)) throw RunError(error_code::kReadPastEnd);
  return item;
}

TextFileLayout TextFileLayout::fromBytes(std::string_view bytes) {
  TextFileLayout layout;
  layout.bytes_ = std::string(bytes);
  const std::string_view read = bytes.substr(0, TextFile::kMaxFileBytes);
  // The text as TextFile decodes it, with where each of its characters stands in the bytes.
  PcCharSources sources;
  std::string text = toPcCharset(read, sources);
  layout.utf8_ = sources.utf8;
  std::vector<std::size_t>& at = sources.first_byte;
  const std::vector<bool>& lossy = sources.substituted;
  const std::size_t eof = std::min(text.find(kCtrlZ), text.size());
  layout.content_end_ = eof < at.size() ? at[eof] : read.size();
  text.resize(eof);
  at.push_back(layout.content_end_);
  if (const std::size_t lf = text.find('\n'); lf != std::string::npos && lf > 0 && text[lf - 1] == '\r') {
    layout.line_end_ = "\r\n";
  }
  std::size_t pos = 0, begin = 0, end = 0;
  std::string item;
  while (readItem(text, pos, item, begin, end)) {
    const bool exact = std::none_of(lossy.begin() + static_cast<std::ptrdiff_t>(begin),
                                    lossy.begin() + static_cast<std::ptrdiff_t>(end), [](bool b) { return b; });
    layout.items_.push_back({item, exact});
    layout.spans_.push_back({at[begin], at[end]});
  }
  return layout;
}

std::string TextFileLayout::withItems(const std::vector<std::string>& items) const {
  const auto encoded = [&](const std::string& item) { return utf8_ ? pcToUtf8(quoted(item)) : quoted(item); };
  std::string out;
  std::size_t copied_to = 0;  // bytes_ before this are in `out` or left out
  const std::size_t kept = std::min(items.size(), spans_.size());
  for (std::size_t i = 0; i < kept; ++i) {
    const Span span = spans_[i];
    out.append(bytes_, copied_to, span.begin - copied_to);
    if (items[i] == items_[i].text) {
      out.append(bytes_, span.begin, span.end - span.begin);
    } else {
      if (!TextFile::canEncode(items[i])) return {};
      out += encoded(items[i]);
    }
    copied_to = span.end;
  }
  if (kept < spans_.size()) {
    out += line_end_;  // the items left out go, with their separators
  } else {
    out.append(bytes_, copied_to, content_end_ - copied_to);
    if (kept < items.size() && !out.empty() && !isLineEnd(out.back())) out += line_end_;
  }
  copied_to = content_end_;
  for (std::size_t i = kept; i < items.size(); ++i) {
    if (!TextFile::canEncode(items[i])) return {};
    out += encoded(items[i]);
    out += line_end_;
  }
  out.append(bytes_, copied_to, std::string::npos);
  // Whatever was kept and added must read back as exactly these items.
  TextFile check = TextFile::fromBytes(out);
  if (check.cutAtSizeLimit()) return {};
  for (const std::string& item : items) {
    if (!check.hasMoreItems() || check.nextItem() != item) return {};
  }
  return check.hasMoreItems() ? std::string{} : out;
}

}  // namespace playden
