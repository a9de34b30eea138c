// The browser host: the package compiled to WebAssembly, on the page's own thread. The page
// (web/page.js) shows the console on a canvas, plays the speaker through the project's own
// synthesizer in an AudioWorklet, and keeps word files in the browser's storage.
//
// A program blocks only in idleUntil: there the host draws what changed, hands new speaker events
// to the page and returns to the browser (Asyncify unwinds the program's stack) until a key comes
// or the deadline passes. A program that polls without ever idling still yields every 50 ms, so
// the page never freezes. The launcher's children run in this process from the program table,
// with the window's complaint and hold for a command line that fails.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/console.h"
#include "services/host/host_layer.h"
#include "services/host_interface.h"
#include "services/render.h"
#include "services/services.h"
#include "services/speaker_synth.h"

namespace playden {

class WebHost : public HostInterface {
 public:
  explicit WebHost(std::span<const ProgramEntry* const> programs);

  // Runs the program a command line names (as a child would run), and gives its exit status.
  int run(const std::string& command_line);

  // A key from the page: false when the keyboard buffer is full and the key was dropped.
  bool typeKey(uint16_t key);
  // A tap at (x, y) in pixels of the screen as drawn: the key the program named there, if any.
  bool touch(int x, int y);
  // Times a program went to sleep with nothing to wait for but a key: a test types then.
  uint32_t keyWaits() const { return key_waits_; }

  // --- HostInterface ---------------------------------------------------------------------
  Console& console() override { return console_; }
  int64_t nowNs() override;
  void idleUntil(int64_t deadline_ns, IdleReason reason) override;
  void onPollPoint() override;
  int runChild(const std::string& command_line) override;
  std::string commandLineTail() override { return command_tail_; }
  uint32_t timeOfDaySeed() override;
  // Word files are the page's: the parent's own lists in the browser's storage, else the
  // samples built into the page.
  std::string readWordFile(std::string_view bare_name) override;
  bool hasWordFile(std::string_view bare_name) override;
  WordFileWritten writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) override;
  void reportUnhandledError(const std::string& message) override;

 private:
  // Draws the screen if it changed and hands the page the speaker events written since.
  void present();
  // Returns to the browser until a key comes or deadline_ns (INT64_MAX: a key only).
  void sleepUntil(int64_t deadline_ns);

  Console console_;
  std::span<const ProgramEntry* const> programs_;
  std::string command_tail_;
  double epoch_ms_ = 0;  // the page's clock at tick 0
  int64_t last_yield_ns_ = 0;
  uint32_t key_waits_ = 0;
  uint32_t presented_seq_ = 0;  // the screen last drawn on the page
  bool unsaved_shown_ = false;
  uint32_t touch_seq_shown_ = UINT32_MAX;  // the touch state the page was last told of  // what the page was last told
                                           // of the program's unsaved work
  Frame frame_;
  std::vector<uint32_t> rgba_;
  SpeakerRingReader speaker_reader_;
  std::vector<SpeakerEvent> speaker_events_;
};

}  // namespace playden
