/*
 * Runs a program on its own Console in virtual time and plays a test's script into it. Each wait
 * of the program reaches idleUntil, which collects speaker events, types keys whose text has
 * appeared, feeds waiting keys or on_key_wait, and otherwise moves virtual_ns to the earlier of
 * the deadline and the next timed key. advanceTo types every key that is due and ends the run with
 * ProgramEnd once time_limit_seconds is passed. The screen is read back cell by cell; in graphics
 * mode each cell's pixels are matched against the PC font. Word files come from the in-memory map
 * first, then from the folder.
 */
#include "services/host/headless_host.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "services/charset.h"
#include "services/clock.h"
#include "services/host/child_rules.h"
#include "services/host/folder_files.h"
#include "services/png.h"
#include "services/render.h"
#include "services/wav.h"
#include "services/word_lists.h"

namespace playden {

namespace {
// Exit status of a run the host ends itself (time limit or an unscripted key wait); a child
// returning it ends the whole run.
constexpr int kStoppedByHost = -1;

// Packs the cell's rows into one key, first row in the top byte: a glyph whose only row is 0x18 at
// the top gives 0x1800000000000000.
uint64_t glyphBits(const uint8_t* glyph) {
  uint64_t bits = 0;
  for (int y = 0; y < kCellSize; ++y) bits = (bits << 8) | glyph[y];
  return bits;
}

const std::unordered_map<uint64_t, char>& glyphIndex() {
  // Built once. Walking from 255 down to 0 lets the lowest code win where two characters share a
  // glyph, and the blank glyph is then forced to read as a space.
  static const auto index = [] {
    std::unordered_map<uint64_t, char> map;
    for (int c = 255; c >= 0; --c) map[glyphBits(kPcFont8x8[c])] = static_cast<char>(c);
    map[0] = ' ';
    return map;
  }();
  return index;
}
}  // namespace

HeadlessHost::HeadlessHost(std::string command_tail, uint32_t seed)
    : console_(std::make_unique<Console>()), command_tail_(std::move(command_tail)), seed_(seed) {
  resetConsole(*console_);
  console_->virtual_time.store(1);
}

HeadlessHost::~HeadlessHost() = default;

// 1.5 seconds becomes 1500000000 ns. upper_bound keeps the list sorted, and keys given the same
// time stay in the order given.
void HeadlessHost::keyAt(double seconds, uint16_t key) {
  const auto at = static_cast<int64_t>(seconds * 1e9);
  const auto pos = std::upper_bound(timed_keys_.begin(), timed_keys_.end(), at,
                                    [](int64_t t, const TimedKey& k) { return t < k.at_ns; });
  timed_keys_.insert(pos, {at, key});
}

void HeadlessHost::keysWhenWaiting(const std::string& text) {
  // Each byte is one key code.
  for (char c : text) wait_keys_.push_back(static_cast<uint8_t>(c));
}
void HeadlessHost::keyWhenWaiting(uint16_t key) { wait_keys_.push_back(key); }
void HeadlessHost::keyWhenText(const std::string& text, uint16_t key) { text_keys_.push_back({text, key}); }

void HeadlessHost::type(uint16_t key) {
  pushKey(*console_, key);
  typed_ = true;
}

int HeadlessHost::run(BuiltinData data, const std::function<void(Services&)>& program) {
  // Cleared so that stoppedWaitingForKey reports this run alone.
  stopped_waiting_ = false;
  return runProgram(*this, data, program);
}

int HeadlessHost::run(const ProgramEntry& program) {
  stopped_waiting_ = false;
  return runProgram(*this, program);
}

double HeadlessHost::seconds() const { return static_cast<double>(console_->virtual_ns.load()) / 1e9; }

int64_t HeadlessHost::nowNs() { return console_->virtual_ns.load(std::memory_order_relaxed); }

void HeadlessHost::advanceTo(int64_t ns) {
  // Time never goes back. Keys are typed only after the clock moves, and the limit is checked
  // after them.
  if (ns > nowNs()) console_->virtual_ns.store(ns);
  while (!timed_keys_.empty() && timed_keys_.front().at_ns <= nowNs()) {
    type(timed_keys_.front().key);
    timed_keys_.erase(timed_keys_.begin());
  }
  if (seconds() > time_limit_seconds) throw ProgramEnd{kStoppedByHost};
}

void HeadlessHost::checkTextKeys() {
  for (auto it = text_keys_.begin(); it != text_keys_.end();) {
    if (screenHas(it->text)) {
      type(it->key);
      // Each text key fires at most once.
      it = text_keys_.erase(it);
    } else {
      ++it;
    }
  }
}

void HeadlessHost::idleUntil(int64_t deadline_ns, IdleReason reason) {
  recordSpeaker();
  checkTextKeys();
  // Only a key poll that finds the key ring empty takes a scripted key. It returns without moving
  // time, so the program reads that key at once.
  if (reason == IdleReason::KeyPoll && console_->key_head.load() == console_->key_tail.load()) {
    ++key_waits_;
    if (!wait_keys_.empty()) {
      type(wait_keys_.front());
      wait_keys_.pop_front();
      return;
    }
    if (on_key_wait) {
      // Cleared first, so any type() or closeWindow() inside the callback counts as typing.
      typed_ = false;
      on_key_wait(*this);
      if (typed_) return;
    }
    // The run stops only when no timed or text key could still arrive.
    if (stop_when_waiting_for_key && timed_keys_.empty() && text_keys_.empty()) {
      stopped_waiting_ = true;
      throw ProgramEnd{kStoppedByHost};
    }
  }
  int64_t until = deadline_ns;
  // With a deadline at 5 s and a timed key at 2 s, time moves to 2 s.
  if (!timed_keys_.empty()) until = std::min(until, timed_keys_.front().at_ns);
  if (until == INT64_MAX) until = nowNs() + 1000000000;  // nothing scheduled: a second passes
  advanceTo(until);
}

void HeadlessHost::onPollPoint() {
  recordSpeaker();
  checkTextKeys();
  if (on_poll) on_poll(*this);
}

int HeadlessHost::runChild(const std::string& command_line) {
  // Recorded first, so failed and unknown commands also show in childCommands().
  child_commands_.push_back(command_line);
  if (child_runner) return child_runner(command_line);
  if (programs.empty()) return kCommandNotFound;
  const int status = runChildInProcess(*this, programs, command_line, command_tail_);
  if (status == kStoppedByHost) throw ProgramEnd{kStoppedByHost};  // the whole run stops, not only the child
  // A child that failed keeps its screen unless a quit is pending.
  if (status != 0 && console_->quit_requested.load() == 0) holdFailedChildScreen(*this);
  return status;
}

const std::string* HeadlessHost::fileInMemory(std::string_view bare_name) const {
  // With several entries matching apart from case, the first in map order wins.
  for (const auto& [name, bytes] : files_) {
    if (sameNameIgnoringCase(name, bare_name)) return &bytes;
  }
  return nullptr;
}

std::string HeadlessHost::readWordFile(std::string_view bare_name) {
  // Cut one byte past the limit, as readFolderFile does, so the reader can tell the file goes on.
  if (const std::string* bytes = fileInMemory(bare_name)) return bytes->substr(0, TextFile::kMaxFileBytes + 1);
  if (directory_.empty()) throw RunError(error_code::kFileNotFound, std::string(bare_name));
  return readFolderFile(directory_, bare_name);
}

bool HeadlessHost::hasWordFile(std::string_view bare_name) {
  if (fileInMemory(bare_name) != nullptr) return true;
  return !directory_.empty() && !findFileIgnoringCase(directory_, bare_name).empty();
}

WordFileWritten HeadlessHost::writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) {
  // Files in memory keep their backups beside them, as a folder would.
  std::string* stored = nullptr;
  // With several entries matching apart from case, the last in map order is kept.
  for (auto& [name, file] : files_) {
    if (sameNameIgnoringCase(name, bare_name)) stored = &file;
  }
  // The folder is used only for names not held in memory.
  if (stored == nullptr && !directory_.empty()) return writeFolderFile(directory_, bare_name, bytes, how);
  if (stored != nullptr && how == WordFileWrite::CreateOnly) {
    throw RunError(error_code::kFileAccess, std::string(bare_name) + " already exists");
  }
  if (stored == nullptr) {
    // A new file is stored under the caller's spelling. A replaced one keeps its entry, and its
    // old bytes overwrite any backup in memory, read-only or not.
    files_[std::string(bare_name)] = std::string(bytes);
    return WordFileWritten::Created;
  }
  std::string old = std::move(*stored);
  *stored = std::string(bytes);
  files_[backupName(bare_name)] = std::move(old);
  return WordFileWritten::BackupKept;
}

std::string HeadlessHost::wordFileWriteFault(std::string_view bare_name) {
  // Files in memory can always be replaced.
  if (fileInMemory(bare_name) != nullptr || directory_.empty()) return "";
  return folderFileWriteFault(directory_, bare_name);
}

void HeadlessHost::removeWordFileLeftovers() {
  if (!directory_.empty()) removeNewFileLeftovers(directory_);
}

bool HeadlessHost::tap(int x, int y) {
  const uint16_t key = touchedKey(*console_, x, y);
  if (key == keys::kNone) return false;
  type(key);
  return true;
}

bool HeadlessHost::tapText(const std::string& text) {
  const std::string wanted = pc(text);
  for (int row = 1; row <= kTextRows; ++row) {
    if (const std::size_t at = rowText(row).find(wanted); at != std::string::npos) {
      // Aims at the middle of the cell: text found at index 4 of row 3 gives (4*8+4, 2*8+4) = (36,
      // 20).
      return tap(static_cast<int>(at) * kCellSize + kCellSize / 2, (row - 1) * kCellSize + kCellSize / 2);
    }
  }
  return false;
}

void HeadlessHost::closeWindow() {
  if (closeAsksProgram(*console_)) {
    type(keys::kClose);
  } else {
    console_->quit_requested.store(1, std::memory_order_release);
    // Counts as typing, so a call from on_key_wait does not end the run as an unscripted wait.
    typed_ = true;  // the run goes on to the program's end
  }
}

char HeadlessHost::charAt(int row, int column) const {
  const Console& c = *console_;
  // Text mode holds the character itself. In graphics mode, value 3 is a set pixel, value 0 is
  // background, and any other value makes the cell unreadable.
  if (c.mode != VideoMode::Graphics) return static_cast<char>(c.cells[row - 1][column - 1].ch);
  uint64_t bits = 0;
  for (int y = 0; y < kCellSize; ++y) {
    uint8_t line = 0;
    for (int x = 0; x < kCellSize; ++x) {
      const uint8_t p = c.pixels[(row - 1) * kCellSize + y][(column - 1) * kCellSize + x];
      if (p == 3) {
        line |= static_cast<uint8_t>(0x80 >> x);
      } else if (p != 0) {
        return '\x01';
      }
    }
    bits = (bits << 8) | line;
  }
  const auto& index = glyphIndex();
  const auto it = index.find(bits);
  return it == index.end() ? '\x01' : it->second;
}

std::string HeadlessHost::textAt(int row, int column, int length) const {
  std::string text;
  for (int k = 0; k < length; ++k) text += charAt(row, column + k);
  return text;
}

std::string HeadlessHost::rowText(int row) const {
  std::string text = textAt(row, 1, textColumns(*console_));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool HeadlessHost::screenHas(const std::string& text) const {
  // Converted to the PC character set first. A match must lie within one row.
  const std::string wanted = pc(text);
  for (int row = 1; row <= kTextRows; ++row) {
    if (rowText(row).find(wanted) != std::string::npos) return true;
  }
  return false;
}

bool HeadlessHost::writeScreenshot(const std::string& path) const {
  const Frame frame = renderConsole(*console_);
  return writePng(path, frame.width, frame.height, frame.rgb);
}

// Runs at every idle and poll point, so the ring is emptied before it wraps.
void HeadlessHost::recordSpeaker() { speaker_reader_.read(*console_, speaker_events_); }

const std::vector<SpeakerEvent>& HeadlessHost::speakerEvents() {
  recordSpeaker();
  return speaker_events_;
}

bool HeadlessHost::writeWav(const std::string& path, int64_t start_ns, int64_t end_ns, int sample_rate) {
  // Renders from every event recorded so far.
  return playden::writeWav(path, sample_rate, renderSpeakerTimeline(speakerEvents(), sample_rate, start_ns, end_ns));
}

}  // namespace playden
