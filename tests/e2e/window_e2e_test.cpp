// The package in a real window: the real PLAYDEN under a virtual X server (Xvfb), driven by
// real key events (xdotool) and checked through screenshots of its window, read from the X server
// by the test itself. The screenshot is sampled back to the console's own pixels: the picture
// fills a 4:3 area centred in the window, at a whole scale where the window allows, so each
// console pixel is read at its centre and text is read back with the PC font, as a child at the
// screen would.
//
// Every wait is for what is checked (a window, a screen, an exit) with a deadline only a fault
// reaches (kDeadline), never for an expected time: the machine may be busy with other work.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "playden_version.h"
#include "racer/racer.h"
#include "services/charset.h"
#include "services/console.h"
#include "services/host/screen_layout.h"
#include "tests/support/menu.h"
#include "x_window.h"

#ifndef E2E_BIN_DIR
#error "E2E_BIN_DIR names the folder of the package's programs"
#endif

namespace playden {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds: how long a wait may take before it counts as a fault.
constexpr double kDeadline = 60;
// Seconds a game has to end after its quit key before the key counts as dropped (a game drops
// keys typed while it shows something) and is typed again: far longer than a busy machine takes
// to end a program that took the key, since a key typed after it ended would reach the menu.
constexpr double kKeyTakenWithin = 5;

constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMagenta = 0xFF55FF;
constexpr uint32_t kBrightCyan = 0x55FFFF;
constexpr uint32_t kCyan = 0x00AAAA;
constexpr uint32_t kGrey = 0xAAAAAA;
constexpr uint32_t kBlack = 0x000000;

const std::string kBinDir = E2E_BIN_DIR;
const std::string kWordsDir = E2E_WORDS_DIR;
const std::string kProbe = E2E_PROBE;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Runs a shell command; returns what it printed.
std::string output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool haveTool(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// --- The X server ------------------------------------------------------------------------------
class VirtualDisplay {
 public:
  // Starts Xvfb on a display number it picks itself; false when it cannot.
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
             nullptr);
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (number.empty()) return false;
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    return true;
  }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// --- A program of the package, started as a user would, in a session of its own ----------------
class Program {
 public:
  // `audio_file`: where SDL's disk audio driver writes what the speaker played (none: no sound).
  Program(const std::vector<std::string>& argv, const std::string& directory, const std::string& audio_file = {}) {
    static int runs = 0;
    log_ = "/tmp/playden-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      if (chdir(directory.c_str()) != 0) _exit(126);
      const int out = open((log_ + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open((log_ + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      // No sound card is needed: SDL's dummy driver, or its disk driver writing a file.
      setenv("SDL_AUDIODRIVER", audio_file.empty() ? "dummy" : "disk", 1);
      if (!audio_file.empty()) setenv("SDL_DISKAUDIOFILE", audio_file.c_str(), 1);
      std::vector<char*> args;
      for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    killSession();
    std::remove((log_ + ".out").c_str());
    std::remove((log_ + ".err").c_str());
  }

  // The exit status once it has ended, within `seconds`.
  std::optional<int> waitExit(double seconds) {
    const auto start = Clock::now();
    while (!status_ && secondsSince(start) < seconds) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else {
        pause(0.02);
      }
    }
    return status_;
  }
  bool running() { return !waitExit(0); }
  // A signal to the program itself, as a session ending or `kill` sends it.
  void signal(int number) const { kill(pid_, number); }

  // Processes of its session that still run (zombies handed to the system are not counted).
  std::vector<pid_t> leftBehind() const {
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return pids;
    while (dirent* entry = readdir(proc)) {
      const pid_t pid = std::atoi(entry->d_name);
      if (pid <= 0) continue;
      std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      const std::size_t paren = line.rfind(')');
      if (paren == std::string::npos) continue;
      std::istringstream fields(line.substr(paren + 2));
      char state;
      long ppid, pgrp, session;
      fields >> state >> ppid >> pgrp >> session;
      if (session == pid_ && state != 'Z') pids.push_back(pid);
    }
    closedir(proc);
    return pids;
  }

  // Whether a process of its session runs the program `name` (a child, by its command name).
  bool runs(const std::string& name) const {
    for (pid_t pid : leftBehind()) {
      std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
      std::string command;
      if (std::getline(comm, command) && command == name) return true;
    }
    return false;
  }
  void waitUntilNotRunning(const std::string& name, double seconds) const {
    const auto start = Clock::now();
    while (runs(name) && secondsSince(start) < seconds) pause(0.02);
  }

  std::string errors() const {
    std::ifstream in(log_ + ".err");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  void killSession() {
    for (pid_t pid : leftBehind()) kill(pid, SIGKILL);
  }
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string log_;
};

// --- The window and what it shows -------------------------------------------------------------
struct Window {
  std::string id;
  int width = 0;
  int height = 0;
};

std::optional<Window> findWindow(const std::string& name, double seconds = kDeadline) {
  const auto start = Clock::now();
  while (secondsSince(start) < seconds) {
    std::istringstream ids(output("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null"));
    std::string id;
    if (ids >> id) {
      Window window{id};
      std::istringstream geometry(output("xdotool getwindowgeometry --shell " + id));
      for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0) window.width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) window.height = std::atoi(line.c_str() + 7);
      }
      if (window.width > 0 && window.height > 0) return window;
    }
    pause(0.05);
  }
  return std::nullopt;
}

int windowsNamed(const std::string& name) {
  std::istringstream ids(output("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null"));
  int n = 0;
  for (std::string id; ids >> id;) ++n;
  return n;
}

// The console's pixels as the window shows them.
class Screen {
 public:
  // `columns_px` is 320 for the graphics and 40-column screens, 640 for the 80-column one.
  static std::optional<Screen> grab(const Window& window, int columns_px) {
    const std::string raw = windowRgb(std::strtoul(window.id.c_str(), nullptr, 10), window.width, window.height);
    if (raw.size() < static_cast<std::size_t>(window.width) * window.height * 3) return std::nullopt;
    Screen screen;
    screen.columns_px_ = columns_px;
    screen.corner_ = rgbAt(raw, window.width, 1, 1);
    // Where the window puts the picture: 320 x 240 per whole step, centred (the window opens
    // at least two steps large); the console's 200 rows fill the 4:3 height.
    const int scale = std::min(window.width / 320, window.height / 240);
    const int area_w = 320 * scale;
    const int area_h = 240 * scale;
    const int area_x = (window.width - area_w) / 2;
    const int area_y = (window.height - area_h) / 2;
    screen.pixels_.resize(static_cast<std::size_t>(columns_px) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
      const int wy = area_y + static_cast<int>((y + 0.5) * area_h / kScreenHeight);
      for (int x = 0; x < columns_px; ++x) {
        const int wx = area_x + static_cast<int>((x + 0.5) * area_w / columns_px);
        screen.pixels_[y * columns_px + x] = rgbAt(raw, window.width, wx, wy);
      }
    }
    return screen;
  }

  uint32_t at(int x, int y) const { return pixels_[y * columns_px_ + x]; }
  uint32_t windowCorner() const { return corner_; }

  // The text of a row (from 1) in the given foreground colour, read back with the PC font;
  // trailing blanks removed, '?' where a cell shows no character.
  std::string row(int row, uint32_t foreground) const {
    std::string text;
    for (int col = 0; col < columns_px_ / kCellSize; ++col) {
      uint64_t bits = 0;
      for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
          bits = (bits << 1) | (at(col * kCellSize + x, (row - 1) * kCellSize + y) == foreground ? 1 : 0);
        }
      }
      const auto& glyphs = glyphIndex();
      const auto it = glyphs.find(bits);
      text += it == glyphs.end() ? '?' : it->second;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // A character of the PC font drawn `scale` times its size from pixel (x, y), read from the
  // middle of each of its blocks; '?' where none is.
  char bigCharAt(int x, int y, int scale, uint32_t foreground) const {
    uint64_t bits = 0;
    for (int row = 0; row < kCellSize; ++row) {
      for (int col = 0; col < kCellSize; ++col) {
        bits = (bits << 1) | (at(x + col * scale + scale / 2, y + row * scale + scale / 2) == foreground ? 1 : 0);
      }
    }
    const auto it = glyphIndex().find(bits);
    return it == glyphIndex().end() ? '?' : it->second;
  }

  bool shows(uint32_t foreground, const std::string& text) const {
    for (int r = 1; r <= kTextRows; ++r) {
      if (row(r, foreground).find(text) != std::string::npos) return true;
    }
    return false;
  }

  bool sameAs(const Screen& other) const { return pixels_ == other.pixels_; }

 private:
  static uint32_t rgbAt(const std::string& raw, int width, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return static_cast<uint32_t>(static_cast<uint8_t>(raw[at])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(raw[at + 1])) << 8 | static_cast<uint8_t>(raw[at + 2]);
  }
  static const std::unordered_map<uint64_t, char>& glyphIndex() {
    static const auto index = [] {
      std::unordered_map<uint64_t, char> map;
      for (int c = 255; c >= 0; --c) {
        uint64_t bits = 0;
        for (int y = 0; y < kCellSize; ++y) bits = (bits << 8) | kPcFont8x8[c][y];
        map[bits] = static_cast<char>(c);
      }
      map[0] = ' ';
      return map;
    }();
    return index;
  }

  int columns_px_ = 320;
  uint32_t corner_ = 0;
  std::vector<uint32_t> pixels_;
};

// Grabs the window until `ready` holds for what it shows, at most `seconds`. A screen counts only
// once a second grab shows it unchanged, so a screen still being drawn is never taken for the
// finished one; `ready` names the whole screen the test means, not one row of it.
std::optional<Screen> waitFor(const Window& window, int columns_px, const std::function<bool(const Screen&)>& ready,
                              double seconds = kDeadline) {
  const auto start = Clock::now();
  std::optional<Screen> before;
  while (secondsSince(start) < seconds) {
    auto screen = Screen::grab(window, columns_px);
    if (screen && ready(*screen)) {
      if (before && before->sameAs(*screen)) return screen;
      before = screen;
      continue;
    }
    before.reset();
    pause(0.05);
  }
  return std::nullopt;
}

void press(const Window& window, const std::string& key) {
  // Real key events (XTEST) to the focused window, not synthetic ones sent to it.
  const int status =
      std::system(("xdotool windowfocus --sync " + window.id + " >/dev/null 2>&1; xdotool key " + key).c_str());
  EXPECT_EQ(status, 0) << "xdotool could not press " << key;
}

// A real click (XTEST) at the middle of the text cell (row, column), from 1, of the screen as the
// window shows it: the picture's place is the window's own rule (screenArea).
void click(const Window& window, int row, int column, int columns_px = 320) {
  const ScreenArea area = screenArea(window.width, window.height);
  const int x = area.x + ((column - 1) * kCellSize + kCellSize / 2) * area.width / columns_px;
  const int y = area.y + ((row - 1) * kCellSize + kCellSize / 2) * area.height / kScreenHeight;
  const int status = std::system(
      ("xdotool mousemove --window " + window.id + " " + std::to_string(x) + " " + std::to_string(y) + " click 1")
          .c_str());
  EXPECT_EQ(status, 0) << "xdotool could not click at " << x << "," << y;
}

// --- What the launcher's screens show ----------------------------------------------------------
const std::string kBanner = "Welcome back";  // 12 characters: centred from column 15

// What differs from the whole menu with `banner` on its top row; "" when it is that menu.
std::string menuFault(const Screen& s, const std::string& banner) {
  const std::pair<std::string, std::string> rows[] = {
      // The banner centred on row 1: 12 characters start in column 21 - 6 = 15.
      {s.row(1, kWhite), banner.empty() ? "" : std::string(14, ' ') + banner},
      {s.row(3, kWhite), std::string(14, ' ') + " P L A Y D E N"},
      {s.row(18, kWhite), "       A B C D E F G H I J K L M"},
      {s.row(20, kWhite), "       N O P Q R S T U V W X Y Z"},
      {s.row(22, kWhite), "            '+' or Esc to quit"},
  };
  for (const auto& [shown, meant] : rows) {
    if (shown != meant) return "shows \"" + shown + "\" where \"" + meant + "\" belongs";
  }
  // Blue background all round, and the title picture in the middle: the magenta case, its
  // cyan-edged white label.
  const struct {
    int x, y;
    uint32_t colour;
    const char* what;
  } pixels[] = {{4, 190, kBlue, "background"},
                {316, 40, kBlue, "background"},
                {84, 70, kMagenta, "case"},
                {235, 110, kMagenta, "case"},
                {100, 57, kBrightCyan, "label edge"},
                {100, 63, kWhite, "label"},
                {160, 31, kBlue, "background above the case's handle"}};
  for (const auto& p : pixels) {
    if (s.at(p.x, p.y) != p.colour) return std::string("the ") + p.what + " is not there";
  }
  if (s.windowCorner() != kBlue) return "the border does not show the background colour";
  return "";
}

// The menu's screen, whole, banner and all.
std::function<bool(const Screen&)> isMenu(const std::string& banner = "") {
  return [banner](const Screen& s) { return menuFault(s, banner).empty(); };
}

// Waits for the whole menu; on failure says what the window showed instead.
::testing::AssertionResult menuShown(const Window& window, const std::string& banner = "", double seconds = kDeadline) {
  if (waitFor(window, 320, isMenu(banner), seconds)) return ::testing::AssertionSuccess();
  const auto screen = Screen::grab(window, 320);
  return ::testing::AssertionFailure() << "the menu did not appear: "
                                       << (screen ? menuFault(*screen, banner) : "no screenshot");
}

// A title screen, whole: its name line and, drawn last, the line that asks for a key.
std::function<bool(const Screen&)> isTitle(const std::string& name, const std::string& prompt) {
  return [name, prompt](const Screen& s) { return s.shows(kWhite, name) && s.shows(kWhite, prompt); };
}

// The closing notice, whole: its frame's top and bottom and the version line under it.
bool isClosingNotice(const Screen& s) {
  const std::string version_line = std::string(" Version ") + kVersion + "       .....   press a key when ready";
  return s.row(1, kGrey).size() == 71 && s.row(23, kGrey).size() == 71 && s.row(24, kGrey) == version_line;
}

class WindowEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test installs nothing: scripts/setup.sh installs what scripts/packages.txt lists.
    const char* tools[] = {"Xvfb", "xdotool"};
    std::string missing;
    for (const char* tool : tools) {
      if (!haveTool(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    if (!missing.empty()) {
      setup_error_ = missing + " missing; as root, run: apt-get install -y xvfb xdotool";
    }
    if (setup_error_.empty() && !display_.start()) setup_error_ = "Xvfb did not start";
  }
  static void TearDownTestSuite() { display_.stop(); }
  void SetUp() override {
    if (!setup_error_.empty()) GTEST_FAIL() << setup_error_;
  }

  static bool haveTilehunt() { return access((kBinDir + "/TILEHUNT").c_str(), X_OK) == 0; }

  // The launcher's window, once it shows the whole menu; empty (and the test failed) otherwise.
  static std::optional<Window> menuWindow(const Program& launcher, const std::string& banner = "") {
    const auto window = findWindow("PLAYDEN");
    if (!window) {
      ADD_FAILURE() << "no window; standard error: " << launcher.errors();
      return std::nullopt;
    }
    if (const auto shown = menuShown(*window, banner); !shown) {
      ADD_FAILURE() << shown.message();
      return std::nullopt;
    }
    return window;
  }

  // From the menu: Esc, the closing notice, a key; the launcher ends well and leaves nothing behind.
  static void quitFromMenu(Program& launcher, const Window& window) {
    press(window, "Escape");
    ASSERT_TRUE(waitFor(window, 640, isClosingNotice));
    press(window, "x");
    EXPECT_EQ(launcher.waitExit(kDeadline), std::optional<int>(0));
    EXPECT_TRUE(launcher.leftBehind().empty());
  }

  static VirtualDisplay display_;
  static std::string setup_error_;
};
VirtualDisplay WindowEndToEnd::display_;
std::string WindowEndToEnd::setup_error_;

// Whether the command interpreter finds `name`: in the programs' folder, which the launcher puts
// first on the path, or on the path itself.
bool commandFound(std::string_view name) {
  std::string path = kBinDir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    if (!folder.empty() && access((folder + "/" + std::string(name)).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A menu letter whose command the command interpreter does not find, and the folder of programs
// to start the launcher from: the build's own when a letter is free; when every letter has a
// program, a copy of the folder without the program of the first letter that does not start the
// launcher itself, which then goes unanswered.
struct UnansweredLetter {
  test_support::MenuEntry entry;
  std::string bin_dir;
  bool copied = false;
};
UnansweredLetter unansweredLetter() {
  if (auto free = test_support::freeMenuEntry(commandFound)) return {*free, kBinDir};
  const auto& menu = test_support::menuEntries();
  const test_support::MenuEntry entry =
      *std::find_if(menu.begin(), menu.end(), [](const auto& e) { return e.program() != "PLAYDEN"; });
  char folder_template[] = "/tmp/playden-bin-XXXXXX";
  const std::string folder = mkdtemp(folder_template);
  for (const auto& file : std::filesystem::directory_iterator(kBinDir)) {
    if (file.path().filename() == entry.program()) continue;
    std::filesystem::copy(file.path(), folder / file.path().filename(), std::filesystem::copy_options::recursive);
  }
  return {entry, folder, true};
}

TEST_F(WindowEndToEnd, MenuCommandInterpretersComplaintClosingNoticeAndEnd) {
  const UnansweredLetter unanswered = unansweredLetter();
  Program launcher({unanswered.bin_dir + "/PLAYDEN", "Welcome", "back"}, kWordsDir);
  const auto window = findWindow("PLAYDEN");
  ASSERT_TRUE(window) << "no window; standard error: " << launcher.errors();
  ASSERT_GE(window->width, 640);
  ASSERT_GE(window->height, 480);

  auto menu = waitFor(*window, 320, isMenu(kBanner));
  ASSERT_TRUE(menu) << menuShown(*window, kBanner, 0).message();

  // Digits, blank, Enter and arrows do nothing (the pause is a time to look, not a wait: a slow
  // machine can only make the check pass more easily, never fail it).
  press(*window, "5 space Return Down");
  pause(0.3);
  auto still = Screen::grab(*window, 320);
  ASSERT_TRUE(still);
  EXPECT_TRUE(still->sameAs(*menu));

  // A letter whose command no program answers: the command interpreter says so on the 40-column
  // text screen, which stays up a while, and the menu comes back.
  const auto pressed_at = Clock::now();
  press(*window, std::string(1, static_cast<char>(unanswered.entry.letter - 'A' + 'a')));
  const std::string complaint = "sh: 1: " + unanswered.entry.program() + ": not found";
  const auto complained = waitFor(*window, 320, [&](const Screen& s) { return s.row(1, kCyan) == complaint; });
  ASSERT_TRUE(complained) << "the complaint did not appear";
  EXPECT_EQ(complained->at(300, 190), kBlue);
  EXPECT_EQ(complained->windowCorner(), kBlue) << "the text screen's border colour";
  EXPECT_EQ(complained->row(2, kCyan), "");
  menu = waitFor(*window, 320, isMenu(kBanner));
  ASSERT_TRUE(menu) << "after the complaint, " << menuShown(*window, kBanner, 0).message();
  // The complaint came after the key and went before the menu was seen: it stayed up no longer
  // than this. A busy machine can only lengthen the span, so it fails only for a complaint that
  // was surely wiped too soon.
  EXPECT_GE(secondsSince(pressed_at), 2.0) << "the complaint was wiped before it could be read";

  // Esc: the closing notice on the 80-column screen.
  press(*window, "Escape");
  const auto notice = waitFor(*window, 640, isClosingNotice);
  ASSERT_TRUE(notice) << "no closing notice";
  const std::string top = notice->row(1, kGrey);
  const std::string bottom = notice->row(23, kGrey);
  ASSERT_EQ(top.size(), 71u);
  EXPECT_EQ(top, " " + pc("┌") + std::string(68, pc("─")[0]) + pc("┐"));
  EXPECT_EQ(bottom, " " + pc("└") + std::string(68, pc("─")[0]) + pc("┘"));
  for (int row = 2; row <= 22; ++row) {
    const std::string line = notice->row(row, kGrey);
    ASSERT_EQ(line.size(), 71u) << "row " << row;
    EXPECT_EQ(line.substr(0, 2), " " + pc("│")) << "row " << row;
    EXPECT_EQ(line.substr(70), pc("│")) << "row " << row;
  }
  EXPECT_EQ(notice->windowCorner(), kBlack);

  // An arrow key ends it, and nothing is left running.
  press(*window, "Right");
  EXPECT_EQ(launcher.waitExit(kDeadline), std::optional<int>(0));
  EXPECT_TRUE(launcher.leftBehind().empty());
  if (unanswered.copied) std::filesystem::remove_all(unanswered.bin_dir);
}

// Samples louder than a whisper in what the speaker played (16-bit mono).
int loudSamples(const std::string& audio_file) {
  std::ifstream in(audio_file, std::ios::binary);
  int loud = 0;
  for (int16_t sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) loud += std::abs(sample) > 4000;
  return loud;
}

// The answers a question shows, read off the screen as a child reads them. Each gives the key
// (xdotool's name) that answers the question on the screen, or "" while the screen does not show
// one whole.

// Q1's large letter in the screen's middle, pressed in small letters: either case is right.
constexpr int kBigLetterX = 128, kBigLetterY = 56, kBigLetterScale = 8;
std::string bigLetter(const Screen& s) {
  const char letter = s.bigCharAt(kBigLetterX, kBigLetterY, kBigLetterScale, kWhite);
  return std::isupper(static_cast<unsigned char>(letter)) ? std::string(1, static_cast<char>(std::tolower(letter)))
                                                          : "";
}

// Y1's things: each stands alone in a cell of a grid of 9 x 3 cells of 32 pixels from (16, 24),
// so the cells that show anything but the background are the things to count.
std::string thingsCounted(const Screen& s) {
  constexpr int kLeft = 16, kTop = 24, kCellPx = 32, kColumns = 9, kRows = 3;
  int things = 0;
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    const int x0 = kLeft + cell % kColumns * kCellPx, y0 = kTop + cell / kColumns * kCellPx;
    bool shows = false;
    for (int y = y0; y < y0 + kCellPx && !shows; ++y) {
      for (int x = x0; x < x0 + kCellPx && !shows; ++x) shows = s.at(x, y) != kBlue;
    }
    things += shows;
  }
  return things > 0 ? std::to_string(things) : "";
}

// POND's frogs still on their pads: each sitting frog's magenta mouth, between the bank's edge
// (y 96) and the pads (y 126), where nothing else is magenta; frogs stand apart, so each mouth is
// a run of columns of its own. None may be left.
std::string frogsSitting(const Screen& s) {
  constexpr int kBankY = 96, kPadY = 126;
  int frogs = 0;
  bool in_frog = false;
  for (int x = 0; x < 320; ++x) {
    bool magenta = false;
    for (int y = kBankY + 1; y < kPadY && !magenta; ++y) magenta = s.at(x, y) == kMagenta;
    frogs += magenta && !in_frog;
    in_frog = magenta;
  }
  return std::to_string(frogs);
}

// SCALES' first question: equal blocks in the two pans, each block magenta inside a white edge;
// the pan with more magenta holds more. The pans hang from the level beam's ends at x 60 and 260
// (y 48), their rims 56 pixels lower; the magenta hooks at the beam's ends are left out.
std::string heavierSide(const Screen& s) {
  constexpr int kPanX[2] = {60, 260}, kPanHalfPx = 42, kBlocksTopY = 51, kRimY = 104;
  int magenta[2] = {0, 0};
  for (int pan = 0; pan < 2; ++pan) {
    for (int y = kBlocksTopY; y < kRimY; ++y) {
      for (int x = kPanX[pan] - kPanHalfPx; x <= kPanX[pan] + kPanHalfPx; ++x) magenta[pan] += s.at(x, y) == kMagenta;
    }
  }
  if (magenta[0] == 0 || magenta[1] == 0) return "";  // the blocks not drawn yet
  return magenta[0] > magenta[1] ? "Left" : magenta[0] < magenta[1] ? "Right" : "equal";
}

// Each game from its menu letter: its title in the launcher's window (no window of its own), the
// key that starts it, and the key that quits it where it waits for an answer. A quit key typed
// while a game shows something (a preview, a blinking marker) is dropped, so it is typed again
// until the menu is back. An activity's title names it in large letters, so its prompt stands
// for both; its first question is answered, as read off the screen, before it quits.
struct GameFromTheMenu {
  const char* letter;
  const char* program;
  const char* title;   // the title's name line
  const char* prompt;  // the title's line that asks for a key
  const char* start_key;
  const char* quit_key;
  // A question played before quitting: the words it shows, what answers it as the screen shows
  // it, and a pixel of the 320 x 200 screen that the right answer turns to a colour (a wrong key
  // does not): the middle of the first of the round's stars, white once it is filled, unless the
  // row says otherwise. None for a game played here only to its first wait.
  const char* question = nullptr;
  std::string (*answer)(const Screen&) = nullptr;
  int answer_x = 87, answer_y = 3;
  uint32_t answer_colour = kWhite;
  // Whether the next question's screen shows when it waits for its answer; where it does (the
  // kit's rounds draw each question afresh after a second's pause), the quit key waits for it.
  bool next_question_seen = true;
};
const GameFromTheMenu kGamesFromTheMenu[] = {
    {"k", "TILEHUNT", "Boxes --  1", "Now, press a key to begin . . .", "space", "plus"},
    // Esc starts the reading drill like any key, and quits it at a word.
    {"g", "SAILREAD", "ZORID  1", "Now, press a key to begin . . .", "Escape", "Escape"},
    // '+' starts the parcel game like any key, and quits it in its main loop.
    {"o", "PARCEL1", "PARCEL -- 1", "Press any key to start!", "plus", "plus"},
    // The frogs' question is on two rows.
    {"z", "POND", "Press a key to start", "Press a key to start", "space", "plus", "How many frogs are", frogsSitting},
    // The caterpillar's title is in double-size letters, which the screen is not read for.
    // B's segment grows where the head was: bright cyan in place of its magenta face. The
    // caterpillar's pause after crawling shows nothing.
    {"w", "CRAWL1", "Press a key", "Press a key to start", "space", "plus", "What comes next?",
     [](const Screen&) { return std::string("b"); }, 54, 70, kBrightCyan, false},
    {"a", "Q1", "Press a key to start", "Press a key to start", "space", "Escape", "Press this letter!", bigLetter},
    // The counting activity's name is in large letters, which the screen is not read for.
    {"s", "Y1", "", "Press a key to start", "space", "plus", "How many?", thingsCounted},
    {"y", "SCALES", "Press a key to start", "Press a key to start", "space", "plus", "Which side is heavier?",
     heavierSide},
};

// A click on a letter of the menu starts its game, and a click anywhere on the title begins it,
// as a touch screen's tap does.
TEST_F(WindowEndToEnd, AClickOnAMenuLetterStartsItsGame) {
  if (!haveTilehunt()) GTEST_SKIP() << "TILEHUNT is not built";
  Program launcher({kBinDir + "/PLAYDEN"}, kWordsDir);
  const auto window = menuWindow(launcher);
  ASSERT_TRUE(window);
  const auto menu = Screen::grab(*window, 320);
  ASSERT_TRUE(menu);
  const std::size_t k = menu->row(18, kWhite).find('K');
  ASSERT_NE(k, std::string::npos);
  click(*window, 18, static_cast<int>(k) + 1);
  ASSERT_TRUE(waitFor(*window, 320, isTitle("Boxes --  1", "Now, press a key to begin")))
      << "the click started nothing";
  click(*window, 2, 2);
  // The game's board: the title gone, and the first box drawn in its place (more than one colour
  // there).
  ASSERT_TRUE(waitFor(*window, 320, [](const Screen& s) {
    if (s.shows(kWhite, "Boxes --  1") || s.shows(kWhite, "Now, press a key to begin")) return false;
    for (int y = 5; y < 65; ++y) {
      for (int x = 16; x < 144; ++x) {
        if (s.at(x, y) != s.at(16, 5)) return true;
      }
    }
    return false;
  })) << "the click did not begin the game";
}

TEST_F(WindowEndToEnd, EachGameRunsInTheLaunchersWindowAndItsQuitKeyBringsTheMenuBack) {
  for (const auto& game : kGamesFromTheMenu) {
    if (access((kBinDir + "/" + game.program).c_str(), X_OK) != 0) GTEST_SKIP() << game.program << " is not built";
  }
  const std::string audio_file = "/tmp/playden-e2e-audio-" + std::to_string(getpid()) + ".raw";
  Program launcher({kBinDir + "/PLAYDEN", "Welcome", "back"}, kWordsDir, audio_file);
  const auto window = menuWindow(launcher, kBanner);
  ASSERT_TRUE(window);
  for (const auto& game : kGamesFromTheMenu) {
    SCOPED_TRACE(game.program);
    press(*window, game.letter);
    const auto title = waitFor(*window, 320, isTitle(game.title, game.prompt));
    ASSERT_TRUE(title) << "no title in the launcher's window";
    EXPECT_EQ(windowsNamed("PLAYDEN"), 1);
    EXPECT_EQ(windowsNamed(game.program), 0) << "the child opened a window of its own";
    press(*window, game.start_key);
    ASSERT_TRUE(waitFor(*window, 320, [&](const Screen& s) { return !s.shows(kWhite, game.prompt); }))
        << "the start key did not start the game";
    if (game.question != nullptr) {
      const auto asked = waitFor(
          *window, 320, [&](const Screen& s) { return s.shows(kWhite, game.question) && !game.answer(s).empty(); });
      ASSERT_TRUE(asked) << "no question";
      const std::string answer = game.answer(*asked);
      press(*window, answer);
      const auto answered = waitFor(
          *window, 320, [&](const Screen& s) { return s.at(game.answer_x, game.answer_y) == game.answer_colour; });
      ASSERT_TRUE(answered) << "the answer " << answer << " did not show as right";
      // The next question, once it waits: a quit key typed while the answer is celebrated or
      // the next question is drawn would be dropped, and typed again only after kKeyTakenWithin.
      if (game.next_question_seen) {
        EXPECT_TRUE(waitFor(*window, 320, [&](const Screen& s) {
          return !s.sameAs(*answered) && s.shows(kWhite, game.question) && !game.answer(s).empty();
        })) << "no next question";
      }
    }
    // The quit key, again while the game still runs; once it has ended, no more: the menu
    // would take the key as its own.
    const auto quitting = Clock::now();
    while (launcher.runs(game.program) && secondsSince(quitting) < kDeadline) {
      press(*window, game.quit_key);
      launcher.waitUntilNotRunning(game.program, kKeyTakenWithin);
    }
    EXPECT_FALSE(launcher.runs(game.program)) << "the quit key did not end it";
    ASSERT_TRUE(menuShown(*window, kBanner)) << "after the quit key";
  }
  quitFromMenu(launcher, *window);
  // The games' tones, written by the children, came out of the launcher's audio device.
  EXPECT_GT(loudSamples(audio_file), 1000);
  std::remove(audio_file.c_str());
}

// The letter or digit on RACER's road sign (its large glyph, four times the font's size); 0 while
// the sign shows none.
char raceSign(const Screen& s) {
  const char ch = s.bigCharAt(Racer::kGlyphX, Racer::kGlyphY, 4, kWhite);
  return std::isalnum(static_cast<unsigned char>(ch)) ? ch : 0;
}

// Whether the child's magenta car stands at `step`: its body's left end, two pixels into the
// picture, halfway down.
bool childCarAt(const Screen& s, int step) {
  const int y = Racer::kChildCarY + 8;
  const int x = Racer::carX(step) + 2;
  return s.at(x, y) == kMagenta && s.at(x - 1, y) != kMagenta;
}

// RACER from the menu by X, in the launcher's window: its title, the race, the sign's letter
// pressed as a key moves the child's car a step, and '+' brings the menu back.
TEST_F(WindowEndToEnd, ARaceFromTheMenuByXTakesAStepAtTheSignsLetterAndPlusBringsTheMenuBack) {
  if (access((kBinDir + "/RACER").c_str(), X_OK) != 0) GTEST_SKIP() << "RACER is not built";
  Program launcher({kBinDir + "/PLAYDEN"}, kWordsDir);
  const auto window = menuWindow(launcher);
  ASSERT_TRUE(window);
  press(*window, "x");
  // The title's name is in double-size letters; its prompt is drawn last.
  ASSERT_TRUE(waitFor(*window, 320, [](const Screen& s) { return s.shows(kWhite, "Press a key to start"); }))
      << "no title in the launcher's window";
  EXPECT_EQ(windowsNamed("RACER"), 0) << "the child opened a window of its own";
  press(*window, "space");
  const auto race = waitFor(*window, 320, [](const Screen& s) { return raceSign(s) != 0 && childCarAt(s, 0); });
  ASSERT_TRUE(race) << "no race with a sign";
  const char sign = raceSign(*race);
  press(*window, std::string(1, static_cast<char>(sign >= 'A' && sign <= 'Z' ? sign - 'A' + 'a' : sign)));
  EXPECT_TRUE(waitFor(*window, 320, [](const Screen& s) { return childCarAt(s, 1); })) << "the car did not move";
  const auto quitting = Clock::now();
  while (launcher.runs("RACER") && secondsSince(quitting) < kDeadline) {
    press(*window, "plus");
    launcher.waitUntilNotRunning("RACER", kKeyTakenWithin);
  }
  EXPECT_FALSE(launcher.runs("RACER")) << "'+' did not end it";
  ASSERT_TRUE(menuShown(*window)) << "after '+'";
  quitFromMenu(launcher, *window);
}

TEST_F(WindowEndToEnd, PlaydenStartedAnywhereRunsTheMenuInTheUsersWordFolder) {
  if (access((kBinDir + "/playden").c_str(), X_OK) != 0 || access((kBinDir + "/SAILREAD").c_str(), X_OK) != 0) {
    GTEST_SKIP() << "playden or SAILREAD is not built";
  }
  // A home of its own, whose word folder already holds the parent's list for the reading drill.
  char home_template[] = "/tmp/playden-e2e-home-XXXXXX";
  const std::string home = mkdtemp(home_template);
  const std::string words = home + "/.local/share/playden/words";
  std::filesystem::create_directories(words);
  {
    std::ofstream list(words + "/SAIL1.WRD");
    for (int i = 1; i <= 26; ++i) list << "homeword" << i << "\n";
  }
  struct HomeForTheLauncher {
    std::optional<std::string> saved;
    explicit HomeForTheLauncher(const std::string& home) {
      if (const char* h = std::getenv("HOME")) saved = h;
      setenv("HOME", home.c_str(), 1);
      unsetenv("XDG_DATA_HOME");
    }
    ~HomeForTheLauncher() {
      if (saved) setenv("HOME", saved->c_str(), 1);
    }
  };
  {
    const HomeForTheLauncher home_for_the_launcher(home);
    Program launcher({kBinDir + "/playden"}, "/");  // started from a folder without word files
    const auto window = menuWindow(launcher);
    ASSERT_TRUE(window);
    press(*window, "g");
    ASSERT_TRUE(waitFor(*window, 320, isTitle("ZORID  1", "Now, press a key to begin")));
    press(*window, "space");
    const auto word = waitFor(*window, 320, [](const Screen& s) { return s.shows(kWhite, "homeword"); });
    EXPECT_TRUE(word) << "the drill did not read the list in the user's word folder";
    press(*window, "Escape");
    ASSERT_TRUE(menuShown(*window));
    quitFromMenu(launcher, *window);
  }
  // The samples it lacked were put in beside the parent's list, which stayed as it was.
  EXPECT_EQ(access((words + "/TILE1.WRD").c_str(), R_OK), 0);
  std::ifstream list(words + "/SAIL1.WRD");
  std::string first;
  std::getline(list, first);
  EXPECT_EQ(first, "homeword1");
  std::filesystem::remove_all(home);
}

TEST_F(WindowEndToEnd, TileEditChangesAWordInItsWindowAndF2SavesIt) {
  if (access((kBinDir + "/TILEEDIT").c_str(), X_OK) != 0) GTEST_SKIP() << "TILEEDIT is not built";
  char folder_template[] = "/tmp/playden-e2e-words-XXXXXX";
  const std::string folder = mkdtemp(folder_template);
  std::filesystem::copy_file(kWordsDir + "/TILE1.WRD", folder + "/TILE1.WRD");
  {
    Program editor({kBinDir + "/TILEEDIT", "1"}, folder);
    const auto window = findWindow("TILEEDIT");
    ASSERT_TRUE(window) << "no window; standard error: " << editor.errors();
    ASSERT_TRUE(waitFor(*window, 320, [](const Screen& s) {
      return s.row(1, kWhite) == "TILEEDIT  word boxes, level 1" && s.shows(kCyan, "F2 saves, Esc leaves");
    })) << "the editor's screen did not appear";
    // The third slot, a new word typed over it, Enter to keep it, F2 to save.
    press(*window, "Down Down z e b r a Return F2");
    ASSERT_TRUE(waitFor(*window, 320, [](const Screen& s) { return s.row(20, kMagenta).rfind("Saved.", 0) == 0; }))
        << "no word that the list was saved";
    press(*window, "Escape");
    EXPECT_EQ(editor.waitExit(kDeadline), std::optional<int>(0)) << editor.errors();
  }
  std::ifstream list(folder + "/TILE1.WRD");
  std::vector<std::string> words;
  for (std::string word; std::getline(list, word);) words.push_back(word);
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words[2], "zebra");
  EXPECT_TRUE(std::filesystem::exists(folder + "/TILE1.BAK")) << "the old list is kept";
  std::filesystem::remove_all(folder);
}

// Closing the editor's window, or asking its process to end, with a word typed and not saved:
// the editor asks as Esc does, and the answer decides what the file holds.
TEST_F(WindowEndToEnd, ClosingTheEditorWithUnsavedWorkAsksAndTheAnswerDecides) {
  if (access((kBinDir + "/TILEEDIT").c_str(), X_OK) != 0) GTEST_SKIP() << "TILEEDIT is not built";
  const struct {
    const char* how;
    int signal;  // 0: the window's close button
    const char* answer;
    bool saved;
  } cases[] = {
      {"the close button, then Y", 0, "y", true},
      {"SIGTERM, then N", SIGTERM, "n", false},
      {"SIGHUP (the terminal closed), then Y", SIGHUP, "y", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    char folder_template[] = "/tmp/playden-e2e-words-XXXXXX";
    const std::string folder = mkdtemp(folder_template);
    std::filesystem::copy_file(kWordsDir + "/TILE1.WRD", folder + "/TILE1.WRD");
    const std::string before = readAll(folder + "/TILE1.WRD");
    {
      Program editor({kBinDir + "/TILEEDIT", "1"}, folder);
      const auto window = findWindow("TILEEDIT");
      ASSERT_TRUE(window) << "no window; standard error: " << editor.errors();
      // The editor's whole screen: its title, the slot, the word's row and the help rows.
      const auto editing = [](const std::string& slot, const std::string& status) {
        return [slot, status](const Screen& s) {
          return s.row(1, kWhite) == "TILEEDIT  word boxes, level 1" && s.row(4, kBrightCyan).rfind(slot, 0) == 0 &&
                 s.row(20, kMagenta) == status && s.shows(kCyan, "F2 saves, Esc leaves");
        };
      };
      ASSERT_TRUE(waitFor(*window, 320, editing("  1 ", "")));
      press(*window, "o w l Return");
      ASSERT_TRUE(waitFor(*window, 320, editing("  1 owl", "")));
      if (c.signal == 0) {
        ASSERT_TRUE(sendCloseRequest(std::strtoul(window->id.c_str(), nullptr, 10)));
      } else {
        editor.signal(c.signal);
      }
      ASSERT_TRUE(waitFor(*window, 320, editing("  1 owl", "Save changes? (Y/N)"))) << "closing did not ask";
      EXPECT_TRUE(editor.running()) << "the editor ended without asking";
      press(*window, c.answer);
      EXPECT_EQ(editor.waitExit(10), std::optional<int>(0));
    }
    const std::string after = readAll(folder + "/TILE1.WRD");
    EXPECT_EQ(after.rfind("owl", 0) == 0, c.saved) << after.substr(0, 20);
    if (!c.saved) {
      EXPECT_EQ(after, before);
    }
    std::filesystem::remove_all(folder);
  }
}

TEST_F(WindowEndToEnd, ClosingTheWindowOrDestroyingItFromOutsideEndsTheLauncherAndItsChild) {
  if (!haveTilehunt()) GTEST_SKIP() << "TILEHUNT is not built";
  const struct {
    const char* how;
    bool (*end_window)(unsigned long window);
  } ways[] = {{"closed", sendCloseRequest}, {"destroyed from outside", destroyWindow}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Program launcher({kBinDir + "/PLAYDEN"}, kWordsDir);
    const auto window = menuWindow(launcher);
    ASSERT_TRUE(window);
    press(*window, "k");
    ASSERT_TRUE(waitFor(*window, 320, isTitle("Boxes --  1", "Now, press a key to begin")));

    ASSERT_TRUE(way.end_window(std::strtoul(window->id.c_str(), nullptr, 10)));
    EXPECT_EQ(launcher.waitExit(kDeadline), std::optional<int>(0));
    EXPECT_EQ(launcher.errors(), "") << "a clean end says nothing";
    EXPECT_TRUE(launcher.leftBehind().empty());
  }
}

TEST_F(WindowEndToEnd, AProgramThatDoesNotEndWhenItsWindowClosesIsStoppedWithAFailure) {
  Program probe({kProbe, "stuck"}, kWordsDir);
  const auto window = findWindow("PROBE");
  ASSERT_TRUE(window) << probe.errors();
  ASSERT_TRUE(waitFor(*window, 640, [](const Screen& s) { return s.row(1, kGrey) == "stuck"; }));
  ASSERT_TRUE(sendCloseRequest(std::strtoul(window->id.c_str(), nullptr, 10)));
  EXPECT_EQ(probe.waitExit(kDeadline), std::optional<int>(1));
  EXPECT_NE(probe.errors().find("PROBE: the program did not end within 3 s of its window closing"), std::string::npos)
      << probe.errors();
}

TEST_F(WindowEndToEnd, ProgramEndingThroughAnErrorKeepsItsWindowUntilAKey) {
  Program probe({kProbe, "error"}, kWordsDir);
  const auto window = findWindow("PROBE");
  ASSERT_TRUE(window) << probe.errors();
  const std::string message = "Error 53: file not found";
  ASSERT_TRUE(waitFor(*window, 640, [&](const Screen& s) { return s.row(1, kGrey) == message; }));
  pause(1.0);
  EXPECT_TRUE(probe.running()) << "the window closed before the message could be read";
  press(*window, "Return");
  EXPECT_EQ(probe.waitExit(kDeadline), std::optional<int>(1));
  EXPECT_EQ(probe.errors(), "PROBE: " + message + " (PROBE.WRD)\n");
}

}  // namespace
}  // namespace playden
