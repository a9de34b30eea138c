#include "services/host/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "services/clock.h"
#include "services/errors.h"
#include "services/host/child_rules.h"
#include "services/text_file.h"
#include "services/word_lists.h"

// --- The page's side (web/page.js puts these on Module.playden) ------------------------------
EM_JS(void, js_start, (double epoch_ms), { Module.playden.start(epoch_ms); });
EM_JS(void, js_present, (const void* rgba, int width, int height, uint32_t border),
      { Module.playden.present(rgba, width, height, border); });
EM_JS(void, js_speaker, (double start_ns, double end_ns, uint32_t freq_hz, uint32_t pit_divisor),
      { Module.playden.speaker(start_ns, end_ns, freq_hz, pit_divisor); });
EM_JS(int, js_file_size, (const char* name, int length),
      { return Module.playden.fileSize(String.fromCharCode.apply(null, HEAPU8.subarray(name, name + length))); });
EM_JS(void, js_file_copy, (const char* name, int length, char* out, int size), {
  const bytes = Module.playden.fileBytes(String.fromCharCode.apply(null, HEAPU8.subarray(name, name + length)));
  HEAPU8.set(bytes.subarray(0, size), out);
});
// Returns what became of the list (kPage* below). A replaced list's old contents go to `backup`.
EM_JS(int, js_file_write,
      (const char* name, int length, const char* bytes, int size, int create_only, const char* backup,
       int backup_length),
      {
        return Module.playden.fileWrite(
            String.fromCharCode.apply(null, HEAPU8.subarray(name, name + length)), HEAPU8.slice(bytes, bytes + size),
            create_only != 0, String.fromCharCode.apply(null, HEAPU8.subarray(backup, backup + backup_length)));
      });
// The word lists the page keeps, as JSON (wordListsJson below): their names and the rules its
// import checks a file against.
EM_JS(void, js_word_lists, (const char* json, int length),
      { Module.playden.wordLists(JSON.parse(String.fromCharCode.apply(null, HEAPU8.subarray(json, json + length)))); });
// What the program offers a touch screen: the keys of the key row (none: the page's own row), and
// the text cells a word is typed into (cells 0: none).
EM_JS(void, js_touch, (const uint16_t* keys, int count, int row, int column, int cells), {
  Module.playden.touch(Array.from(HEAPU16.subarray(keys >> 1, (keys >> 1) + count)), {row, column, cells});
});
// Whether the running program holds unsaved work: the page then asks before the tab closes.
EM_JS(void, js_unsaved_work, (int unsaved), { Module.playden.unsavedWork(unsaved != 0); });
EM_JS(void, js_unhandled, (const char* message, int length),
      { Module.playden.unhandled(String.fromCharCode.apply(null, HEAPU8.subarray(message, message + length))); });
// Returns to the browser until a key comes or `ms` pass (ms < 0: a key only). Asyncify unwinds the
// program's stack here and winds it back when the page's promise resolves.
EM_ASYNC_JS(void, js_wait, (double ms), { await Module.playden.wait(ms); });

namespace playden {

namespace {
// A program that polls without idling still gives the page its turn this often.
constexpr int64_t kMaxRunWithoutYieldNs = 50'000'000;
constexpr double kNsPerMs = 1e6;
// What the page's fileWrite says became of a list.
constexpr int kPageBackupKept = 0, kPageRefused = 1, kPageCreated = 2, kPageNameTaken = 3;

// Adds `"key":` to the JSON text.
void addKey(std::string& json, std::string_view key) {
  json += '"';
  json += key;
  json += "\":";
}
// Adds `"key":"text"`: names and program names, capitals, digits and dots only.
void addText(std::string& json, std::string_view key, std::string_view text) {
  addKey(json, key);
  json += '"';
  json += text;
  json += '"';
}

// Every family of word lists (services/word_lists.h), as the page's lists.js takes them:
// [{"game":"TILEHUNT","words":20,"longest":11,"distinct":true,
//   "files":[{"name":"TILE1.WRD","backup":"TILE1.BAK","beside":"TILE1.NEW"},...]},...]
std::string wordListsJson() {
  std::string json = "[";
  for (const WordListFamily& family : kWordListFamilies) {
    if (json.size() > 1) json += ',';
    json += '{';
    addText(json, "game", family.game);
    json += ',';
    addKey(json, "words");
    json += std::to_string(family.words);
    json += ',';
    addKey(json, "longest");
    json += std::to_string(family.longest);
    json += ',';
    addKey(json, "distinct");
    json += family.distinct ? "true" : "false";
    json += ',';
    addKey(json, "files");
    json += '[';
    for (int level = 1; level <= family.lists; ++level) {
      const std::string name = wordListFile(family, level);
      if (level > 1) json += ',';
      json += '{';
      addText(json, "name", name);
      json += ',';
      addText(json, "backup", backupName(name));
      json += ',';
      addText(json, "beside", besideName(name));
      json += '}';
    }
    json += "]}";
  }
  json += ']';
  return json;
}
}  // namespace

WebHost::WebHost(std::span<const ProgramEntry* const> programs) : programs_(programs) {
  resetConsole(console_);
  presented_seq_ = console_.screen_seq.load() - 1;  // the first screen is drawn, whatever it shows
  epoch_ms_ = emscripten_get_now();
  js_start(epoch_ms_);
  const std::string lists = wordListsJson();
  js_word_lists(lists.data(), static_cast<int>(lists.size()));
}

int64_t WebHost::nowNs() { return std::llround((emscripten_get_now() - epoch_ms_) * kNsPerMs); }

uint32_t WebHost::timeOfDaySeed() { return seedFromTimeOfDay(); }

int WebHost::run(const std::string& command_line) {
  const int status = runChildInProcess(*this, programs_, command_line, command_tail_);
  present();
  return status;
}

bool WebHost::touch(int x, int y) {
  const uint16_t key = touchedKey(console_, x, y);
  return key != keys::kNone && typeKey(key);
}

bool WebHost::typeKey(uint16_t key) { return pushKey(console_, key); }

void WebHost::present() {
  const uint32_t seq = console_.screen_seq.load(std::memory_order_acquire);
  if (seq != presented_seq_) {
    presented_seq_ = seq;
    renderConsole(console_, frame_);
    rgba_.resize(frame_.rgb.size());
    // 0xRRGGBB to the canvas's bytes R, G, B, A.
    std::transform(frame_.rgb.begin(), frame_.rgb.end(), rgba_.begin(),
                   [](uint32_t c) { return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); });
    js_present(rgba_.data(), frame_.width, frame_.height, frame_.border);
  }
  speaker_events_.clear();
  speaker_reader_.read(console_, speaker_events_);
  for (const SpeakerEvent& event : speaker_events_) {
    js_speaker(static_cast<double>(event.start_ns), static_cast<double>(event.end_ns), event.freq_hz,
               event.pit_divisor);
  }
}

void WebHost::sleepUntil(int64_t deadline_ns) {
  js_wait(deadline_ns == INT64_MAX ? -1.0
                                   : static_cast<double>(std::max<int64_t>(deadline_ns - nowNs(), 0)) / kNsPerMs);
  last_yield_ns_ = nowNs();
}

void WebHost::idleUntil(int64_t deadline_ns, IdleReason reason) {
  present();
  if (const uint32_t seq = console_.touch_seq.load(std::memory_order_acquire); seq != touch_seq_shown_) {
    touch_seq_shown_ = seq;
    const std::vector<uint16_t> keys = offeredKeys(console_);
    const TextEntry entry = textEntry(console_);
    js_touch(keys.data(), static_cast<int>(keys.size()), entry.row, entry.column, entry.cells);
  }
  if (const bool unsaved = console_.unsaved_work.load(std::memory_order_acquire) != 0; unsaved != unsaved_shown_) {
    unsaved_shown_ = unsaved;
    js_unsaved_work(unsaved ? 1 : 0);
  }
  if (console_.quit_requested.load(std::memory_order_acquire)) return;
  if (reason == IdleReason::KeyPoll &&
      console_.key_head.load(std::memory_order_acquire) != console_.key_tail.load(std::memory_order_acquire)) {
    return;
  }
  if (deadline_ns <= nowNs()) {
    onPollPoint();
    return;
  }
  if (reason == IdleReason::KeyPoll && deadline_ns == INT64_MAX) ++key_waits_;
  sleepUntil(deadline_ns);
}

void WebHost::onPollPoint() {
  if (nowNs() - last_yield_ns_ < kMaxRunWithoutYieldNs) return;
  present();
  sleepUntil(nowNs());
}

int WebHost::runChild(const std::string& command_line) {
  present();
  const int status = runChildInProcess(*this, programs_, command_line, command_tail_);
  if (status != 0 && console_.quit_requested.load(std::memory_order_acquire) == 0) holdFailedChildScreen(*this);
  present();
  return status;
}

std::string WebHost::readWordFile(std::string_view bare_name) {
  const int size = js_file_size(bare_name.data(), static_cast<int>(bare_name.size()));
  if (size < 0) throw RunError(error_code::kFileNotFound, std::string(bare_name));
  std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(size), TextFile::kMaxFileBytes + 1), '\0');
  js_file_copy(bare_name.data(), static_cast<int>(bare_name.size()), bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

bool WebHost::hasWordFile(std::string_view bare_name) {
  return js_file_size(bare_name.data(), static_cast<int>(bare_name.size())) >= 0;
}

WordFileWritten WebHost::writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) {
  const std::string backup = backupName(bare_name);
  const int result =
      js_file_write(bare_name.data(), static_cast<int>(bare_name.size()), bytes.data(), static_cast<int>(bytes.size()),
                    how == WordFileWrite::CreateOnly ? 1 : 0, backup.data(), static_cast<int>(backup.size()));
  std::string detail(bare_name);
  switch (result) {
    case kPageBackupKept: return WordFileWritten::BackupKept;
    case kPageCreated: return WordFileWritten::Created;
    case kPageNameTaken: detail += " already exists"; break;
    case kPageRefused:
    default:
      // The page keeps the list, and says how to keep it for good.
      detail += ": the browser's storage is full or off";
      break;
  }
  throw RunError(error_code::kFileAccess, detail);
}

void WebHost::reportUnhandledError(const std::string& message) {
  js_unhandled(message.data(), static_cast<int>(message.size()));
}

}  // namespace playden
