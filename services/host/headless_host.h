// The headless host: runs a program on a console of its own in virtual time. Time moves only when
// the program waits or polls, so a two-minute game runs in milliseconds and every run repeats
// exactly. Tests script keys and read back what is on the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/host/host_layer.h"
#include "services/host_interface.h"
#include "services/services.h"
#include "services/speaker_synth.h"

namespace playden {

class HeadlessHost : public HostInterface {
 public:
  explicit HeadlessHost(std::string command_tail = {}, uint32_t seed = 1);
  ~HeadlessHost() override;

  // --- Script ---------------------------------------------------------------------------
  // A key typed at a virtual time (seconds since the start).
  void keyAt(double seconds, uint16_t key);
  // Keys typed one by one, each when the program next polls the keyboard and finds it empty.
  void keysWhenWaiting(const std::string& text);
  void keyWhenWaiting(uint16_t key);
  // A key typed as soon as `text` can be read on the screen.
  void keyWhenText(const std::string& text, uint16_t key);
  // Called whenever the program finds the keyboard empty (after scripted keys are used up); it
  // may type keys with type(). When nothing was typed, the run stops there.
  std::function<void(HeadlessHost&)> on_key_wait;
  // Called at every polling point.
  std::function<void(HeadlessHost&)> on_poll;
  // The programs a child command line may name. A child named there runs in this process, on
  // this console and in virtual time, as the launcher's children run in its window; a name found
  // nowhere gets the command interpreter's complaint. Either failure holds the child's last
  // screen as the window does. Empty: a child is only recorded, and fails.
  std::span<const ProgramEntry* const> programs;
  // Runs a child command line instead of the programs above; returns its exit status.
  std::function<int(const std::string&)> child_runner;
  // Whether a run stops when the program waits for a key that no script provides; when false,
  // the wait lets virtual time pass like any other.
  bool stop_when_waiting_for_key = true;
  // A run stops (as if the window were closed) when virtual time passes this.
  double time_limit_seconds = 3600;

  void type(uint16_t key);
  // A tap on the screen at (x, y), in pixels of the screen as drawn: the key the program named
  // for that place is typed. False when it named none there.
  bool tap(int x, int y);
  // A tap on the middle of the first cell of `text` where it stands on the screen.
  bool tapText(const std::string& text);
  // As the window's close button: a program holding unsaved work is asked (keys::kClose), any
  // other ends at its next polling point.
  void closeWindow();

  // --- Running --------------------------------------------------------------------------
  // Runs the program until it ends, or until it waits for a key that no script provides.
  // Returns the exit status (0 normal end, 1 unhandled error).
  int run(BuiltinData data, const std::function<void(Services&)>& program);
  int run(const ProgramEntry& program);
  bool stoppedWaitingForKey() const { return stopped_waiting_; }
  const std::string& unhandledError() const { return unhandled_error_; }
  const std::vector<std::string>& childCommands() const { return child_commands_; }
  int keyWaits() const { return key_waits_; }

  // --- Reading the screen ---------------------------------------------------------------
  double seconds() const;
  // The character shown at (row, column), both from 1, read from the pixels with the font on the
  // graphics screen; '\x01' where a graphics cell shows no character.
  char charAt(int row, int column) const;
  // `length` characters from (row, column).
  std::string textAt(int row, int column, int length) const;
  // A whole row, trailing blanks removed.
  std::string rowText(int row) const;
  // True when `text` stands somewhere on the screen.
  bool screenHas(const std::string& text) const;
  int pixel(int x, int y) const { return console_->pixels[y][x]; }
  bool writeScreenshot(const std::string& path) const;

  // Word files: those put in memory by name (found without regard to case), else those of the
  // folder given, found, read and written as the window host does in the current folder. With
  // no folder given (""), every file is in memory, and a file written goes there.
  void setDirectory(std::string directory) { directory_ = std::move(directory); }
  void putFile(const std::string& bare_name, std::string bytes) { files_[bare_name] = std::move(bytes); }

  // --- The speaker ----------------------------------------------------------------------
  // Every speaker event the program has written, in the order written (see speaker_synth.h for
  // how later events supersede earlier ones).
  const std::vector<SpeakerEvent>& speakerEvents();
  // Renders the speaker from start_ns to end_ns (console time) into a WAV file.
  bool writeWav(const std::string& path, int64_t start_ns, int64_t end_ns, int sample_rate = 44100);

  // --- HostInterface ---------------------------------------------------------------------
  Console& console() override { return *console_; }
  const Console& console() const { return *console_; }
  int64_t nowNs() override;
  void idleUntil(int64_t deadline_ns, IdleReason reason) override;
  void onPollPoint() override;
  int runChild(const std::string& command_line) override;
  std::string commandLineTail() override { return command_tail_; }
  uint32_t timeOfDaySeed() override { return seed_; }
  std::string readWordFile(std::string_view bare_name) override;
  bool hasWordFile(std::string_view bare_name) override;
  WordFileWritten writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) override;
  std::string wordFileWriteFault(std::string_view bare_name) override;
  void removeWordFileLeftovers() override;
  // The bytes of a file put in memory, or nullptr.
  const std::string* fileInMemory(std::string_view bare_name) const;
  void reportUnhandledError(const std::string& message) override { unhandled_error_ = message; }

 private:
  struct TimedKey {
    int64_t at_ns;
    uint16_t key;
  };
  struct TextKey {
    std::string text;
    uint16_t key;
  };
  void checkTextKeys();
  void advanceTo(int64_t ns);
  // Copies new speaker events out of the console's ring before it wraps.
  void recordSpeaker();

  std::unique_ptr<Console> console_;
  std::string command_tail_;
  uint32_t seed_;
  std::string directory_ = ".";
  std::map<std::string, std::string> files_;
  std::vector<TimedKey> timed_keys_;  // sorted by time
  std::deque<uint16_t> wait_keys_;
  std::vector<TextKey> text_keys_;
  bool typed_ = false;
  bool stopped_waiting_ = false;
  int key_waits_ = 0;
  std::string unhandled_error_;
  std::vector<std::string> child_commands_;
  SpeakerRingReader speaker_reader_;
  std::vector<SpeakerEvent> speaker_events_;
};

}  // namespace playden
