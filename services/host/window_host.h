// The window: shows the console as the colour graphics adapter did, plays its speaker, types
// the keys pressed into it, and closes every program of the package when it is closed. SDL runs
// on the thread that calls run(); the program runs on a thread of its own and reaches the window
// only through the console.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/host/host_layer.h"
#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#include "services/render.h"

namespace playden {

class SpeakerAudio;

class WindowHost {
 public:
  // Starts SDL's video; false, with the reason in `error`, when there is no display to open a
  // window on.
  static bool openDisplay(std::string& error);

  WindowHost(std::string title, SharedConsole& shared, RealTimeHost& host);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Runs `program` on its own thread with the window on this one, until the program ends or the
  // window is closed. A program that ends with a non-zero status (an error) leaves its last
  // screen up until a key is pressed or the window is closed. Returns the program's status.
  int run(const std::function<int()>& program);

 private:
  enum Notice : uint32_t { kScreenChanged, kSpeakerChanged, kProgramEnded, kAudioIdle, kNoticeCount };

  bool createWindow();
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void beginQuit();
  // A click at (x, y) of the window: the key the program named for that place.
  void handleClick(int x, int y);
  void present();
  bool redrawDue() const;
  int msUntilRedraw() const;
  void toggleFullScreen();
  void startWatchers();
  void stopWatchers();
  void watch(const void* word, uint32_t (*value)(const Console&), Notice notice);
  void notify(Notice notice);
  void holdLastScreen();

  std::string title_;
  SharedConsole& shared_;
  Console& console_;
  RealTimeHost& host_;

  SDL_Window* window_ = nullptr;
  Frame frame_;
  std::vector<int> columns_;             // window column -> frame column
  std::vector<uint32_t> window_pixels_;  // only for a window whose pixels are not 0xRRGGBB
  uint32_t drawn_seq_ = 0;
  bool drawn_once_ = false;
  bool force_redraw_ = true;
  int64_t last_present_ns_ = 0;

  uint32_t notice_base_ = 0;
  std::atomic<bool> notice_pending_[kNoticeCount] = {};
  std::atomic<bool> watchers_stopping_ = false;
  std::atomic<int> watchers_running_ = 0;
  std::thread screen_watcher_;
  std::thread speaker_watcher_;
  std::thread signal_watcher_;

  std::unique_ptr<SpeakerAudio> audio_;

  std::atomic<bool> program_ended_ = false;     // seen by the window's thread
  std::atomic<bool> program_finished_ = false;  // set by the program's thread as it ends
  int program_status_ = 0;
  bool quitting_ = false;
  int64_t quit_deadline_ns_ = 0;
  bool hold_ended_ = false;
};

}  // namespace playden
