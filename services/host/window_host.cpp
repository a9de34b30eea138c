#include "services/host/window_host.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "services/host/child_rules.h"
#include "services/host/key_map.h"
#include "services/host/screen_layout.h"
#include "services/host/speaker_audio.h"
#include "services/host/x11_errors.h"

namespace playden {

namespace {
// The screen is redrawn at most this often: a program that prints without pause is shown
// smoothly without drawing every character.
constexpr int64_t kMinFrameNs = 10'000'000;
// How long a closed window waits for the program to end before the process ends regardless,
// and the status it then ends with.
constexpr int64_t kQuitDeadlineNs = 3'000'000'000;
constexpr int kStoppedStatus = 1;
constexpr int64_t kQuitPollMs = 10;

bool isModifierKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK: return true;
    default: return false;
  }
}
}  // namespace

namespace {
// The signals that ask a program to end: they close the window like its close button does.
sigset_t closingSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}
}  // namespace

bool WindowHost::openDisplay(std::string& error) {
  // SDL's own handlers would post the quit event from inside the signal handler; instead the
  // signals are blocked in every thread (SDL's included, so this comes first) and one thread
  // takes them calmly with sigwait.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const sigset_t signals = closingSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A 320 x 200 screen needs no graphics processor: the window's own pixels, written by the
  // processor, map the window sooner and use a fraction of the memory of an accelerated path.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL would fall back on a window that nobody can see; without a display that is no use here,
  // unless someone asked SDL for such a driver on purpose.
  const char* wanted_driver = std::getenv("SDL_VIDEODRIVER");
  const bool driver_asked_for = wanted_driver != nullptr && *wanted_driver != '\0';
  const auto set = [](const char* name) { return std::getenv(name) != nullptr && *std::getenv(name) != '\0'; };
  if (!driver_asked_for) {
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
      error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
      return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, !set("WAYLAND_DISPLAY") ? "x11" : !set("DISPLAY") ? "wayland" : "x11,wayland");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* display = std::getenv("DISPLAY");
    error = std::string("cannot open the display") + (display != nullptr ? std::string(" ") + display : "") + ": " +
            SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driver_asked_for && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    error = "the display could not be opened";
    return false;
  }
  return true;
}

WindowHost::WindowHost(std::string title, SharedConsole& shared, RealTimeHost& host)
    : title_(std::move(title)), shared_(shared), console_(shared.console()), host_(host) {
  notice_base_ = SDL_RegisterEvents(kNoticeCount);
  audio_ = std::make_unique<SpeakerAudio>(
      console_, [this] { return host_.nowNs(); }, [this] { notify(kAudioIdle); });
}

WindowHost::~WindowHost() {
  stopWatchers();
  audio_.reset();
  windowClosing();
  if (windowDestroyedFromOutside()) return;  // the process ends next; the display is left as it is
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool WindowHost::createWindow() {
  SDL_Rect usable{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = openingScale(usable.w, usable.h);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidthAtScale(scale),
                             windowHeightAtScale(scale), SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, kAspectUnitWidth / 2, kAspectUnitHeight / 2);
  closeWhenWindowDestroyed(window_);
  return SDL_GetWindowSurface(window_) != nullptr;
}

void WindowHost::notify(Notice notice) {
  // One notice of a kind waits in the queue at a time; the window looks at the console anyway.
  if (notice_pending_[notice].exchange(true)) return;
  SDL_Event event{};
  event.type = notice_base_ + notice;
  SDL_PushEvent(&event);
}

void WindowHost::watch(const void* word, uint32_t (*value)(const Console&), Notice notice) {
  uint32_t seen = value(console_);
  while (!watchers_stopping_.load()) {
    futexWaitUntil(word, seen, INT64_MAX);
    const uint32_t now = value(console_);
    if (now != seen) {
      seen = now;
      notify(notice);
    }
  }
  watchers_running_.fetch_sub(1);
}

void WindowHost::startWatchers() {
  signal_watcher_ = std::thread([this] {
    const sigset_t signals = closingSignals();
    for (;;) {
      int signal_number = 0;
      if (sigwait(&signals, &signal_number) != 0) continue;
      if (watchers_stopping_.load()) return;
      SDL_Event event{};
      event.type = SDL_QUIT;
      SDL_PushEvent(&event);
    }
  });
  watchers_running_ = 2;
  screen_watcher_ = std::thread([this] {
    watch(
        &console_.screen_seq, [](const Console& c) { return c.screen_seq.load(std::memory_order_acquire); },
        kScreenChanged);
  });
  speaker_watcher_ = std::thread([this] { watch(speakerWakeWord(console_), speakerWakeValue, kSpeakerChanged); });
}

void WindowHost::stopWatchers() {
  if (!screen_watcher_.joinable()) return;
  watchers_stopping_ = true;
  // A watcher may be just about to sleep: knock until both have gone.
  while (watchers_running_.load() > 0) {
    futexWakeAll(console_.screen_seq);
    futexWakeAll(speakerWakeWord(console_));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  screen_watcher_.join();
  speaker_watcher_.join();
  pthread_kill(signal_watcher_.native_handle(), SIGTERM);
  signal_watcher_.join();
}

void WindowHost::present() {
  drawn_seq_ = console_.screen_seq.load(std::memory_order_acquire);
  drawn_once_ = true;
  force_redraw_ = false;
  last_present_ns_ = monotonicNs();
  renderConsole(console_, frame_);
  // The picture goes straight into the window's own pixels: no renderer, no texture, one pass.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                      surface->format->Gmask == 0x00FF00 && surface->format->Bmask == 0x0000FF;
  if (direct) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    drawFrameInWindow(frame_, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
                      columns_);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // Any other pixel layout: draw in ours, then let SDL convert it.
    window_pixels_.resize(static_cast<std::size_t>(surface->w) * surface->h);
    drawFrameInWindow(frame_, window_pixels_.data(), surface->w, surface->w, surface->h, columns_);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormatFrom(window_pixels_.data(), surface->w, surface->h, 32,
                                                           surface->w * 4, SDL_PIXELFORMAT_RGB888);
    if (ours != nullptr) {
      SDL_BlitSurface(ours, nullptr, surface, nullptr);
      SDL_FreeSurface(ours);
    }
  }
  SDL_UpdateWindowSurface(window_);
}

bool WindowHost::redrawDue() const {
  return force_redraw_ || !drawn_once_ || console_.screen_seq.load(std::memory_order_acquire) != drawn_seq_;
}

int WindowHost::msUntilRedraw() const {
  if (!redrawDue()) return -1;
  const int64_t wait = last_present_ns_ + kMinFrameNs - monotonicNs();
  return wait <= 0 ? 0 : static_cast<int>(wait / 1000000 + 1);
}

void WindowHost::toggleFullScreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  force_redraw_ = true;
}

void WindowHost::beginQuit() {
  if (quitting_) return;
  // A program with unsaved work asks what to do with it, in the window, and ends everything
  // itself when it may; the window stays until then. A window destroyed from outside can ask
  // nothing.
  if (!windowDestroyedFromOutside() && closeAsksProgram(console_)) {
    typeKey(console_, keys::kClose);
    return;
  }
  quitting_ = true;
  hold_ended_ = true;
  quit_deadline_ns_ = monotonicNs() + kQuitDeadlineNs;
  SDL_HideWindow(window_);
  requestConsoleQuit(console_);
  host_.interruptChild();
}

void WindowHost::handleKey(const SDL_KeyboardEvent& key) {
  const auto modifiers = static_cast<uint16_t>(key.keysym.mod);
  if (isFullScreenToggle(key.keysym.sym, modifiers)) {
    if (!key.repeat) toggleFullScreen();
    return;
  }
  if (program_ended_) {
    // The last screen of a program that ended through an error stays until a key.
    if (!isModifierKey(key.keysym.sym)) hold_ended_ = true;
    return;
  }
  if (const uint16_t code = pcKeyForKeyDown(key.keysym.scancode, key.keysym.sym, modifiers); code != 0) {
    typeKey(console_, code);
  }
}

void WindowHost::handleClick(int x, int y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const ScreenArea area = screenArea(width, height);
  if (area.width <= 0 || area.height <= 0 || frame_.width <= 0) return;
  const int frame_x = static_cast<int>(int64_t{x - area.x} * frame_.width / area.width);
  const int frame_y = static_cast<int>(int64_t{y - area.y} * frame_.height / area.height);
  if (frame_x < 0 || frame_y < 0 || frame_x >= frame_.width || frame_y >= frame_.height) return;
  if (const uint16_t key = touchedKey(console_, frame_x, frame_y); key != keys::kNone) typeKey(console_, key);
}

void WindowHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: beginQuit(); return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        beginQuit();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED) {
        force_redraw_ = true;
      }
      return;
    case SDL_KEYDOWN: handleKey(event.key); return;
    case SDL_MOUSEBUTTONDOWN:
      // A click (or a touch, which SDL also reports as a click) where the program named a key.
      if (event.button.button == SDL_BUTTON_LEFT && !program_ended_) handleClick(event.button.x, event.button.y);
      return;
    case SDL_TEXTINPUT:
      // With the left Alt held a key stands for Alt plus its scan code, sent on the key press.
      if (program_ended_ || (SDL_GetModState() & KMOD_LALT)) return;
      for (uint16_t code : pcKeysForText(event.text.text)) typeKey(console_, code);
      return;
    default: break;
  }
  if (event.type < notice_base_ || event.type >= notice_base_ + kNoticeCount) return;
  const auto notice = static_cast<Notice>(event.type - notice_base_);
  notice_pending_[notice] = false;
  switch (notice) {
    case kSpeakerChanged: audio_->play(); break;
    case kAudioIdle: audio_->closeIfIdle(); break;
    case kProgramEnded: program_ended_ = true; break;
    case kScreenChanged:
    case kNoticeCount: break;
  }
}

int WindowHost::run(const std::function<int()>& program) {
  // The program starts while the window is being made, so the first frame shows its screen.
  std::thread program_thread([&] {
    program_status_ = program();
    host_.announceChanges();
    program_finished_.store(true, std::memory_order_release);
    notify(kProgramEnded);
  });
  if (!createWindow()) {
    const std::string error = SDL_GetError();
    requestConsoleQuit(console_);
    host_.interruptChild();
    program_thread.join();
    throw std::runtime_error("cannot open a window: " + error);
  }
  startWatchers();
  if (console_.speaker_written.load() != 0) audio_->play();

  for (;;) {
    if (program_ended_ && (program_status_ == 0 || hold_ended_)) break;
    int timeout = msUntilRedraw();
    if (quitting_) {
      // The window is gone from the screen: nothing more is drawn, the program is only waited for.
      // It is looked at every few milliseconds: SDL wakes its wait through the window, which may
      // have been destroyed from outside.
      if (program_finished_.load(std::memory_order_acquire)) program_ended_ = true;
      if (program_ended_) break;
      const int64_t left = quit_deadline_ns_ - monotonicNs();
      if (left <= 0) break;
      timeout = static_cast<int>(std::min<int64_t>(left / 1000000 + 1, kQuitPollMs));
    }
    SDL_Event event;
    const int got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
    if (got) {
      handle(event);
      while (SDL_PollEvent(&event)) handle(event);
    }
    if (!quitting_ && redrawDue() && msUntilRedraw() == 0) present();
  }

  if (!program_ended_) {
    // The program did not end when asked (stuck, or busy without a polling point): the process
    // ends without it, and says so, with a failure.
    stopWatchers();
    std::fprintf(stderr, "%s: the program did not end within %lld s of its window closing, and was stopped\n",
                 title_.c_str(), static_cast<long long>(kQuitDeadlineNs / 1'000'000'000));
    std::fflush(nullptr);
    std::_Exit(kStoppedStatus);
  }
  program_thread.join();
  return program_status_;
}

}  // namespace playden
