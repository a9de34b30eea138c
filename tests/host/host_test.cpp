// The real-time host without a window: idle waits on the shared console, child programs through
// the command interpreter on the same console, and the pieces of the window that need no
// display (key codes, where the picture goes, the child's output on the screen).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "playden_version.h"
#include "services/charset.h"
#include "services/clock.h"
#include "services/host/child_process.h"
#include "services/host/console_teletype.h"
#include "services/host/key_map.h"
#include "services/host/pc_keys.h"
#include "services/host/realtime_host.h"
#include "services/host/screen_layout.h"
#include "services/host/shared_console.h"
#include "services/speaker_synth.h"
#include "tests/host/pc_key_cases.h"

namespace playden {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string rowText(const Console& console, int row) {
  const int columns = textColumns(console);
  std::string text;
  for (int col = 0; col < columns; ++col) text += static_cast<char>(videoLoad(console.cells[row - 1][col]).ch);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string screenText(const Console& console) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) text += rowText(console, row) + "\n";
  return text;
}

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Waits (in the test, not in the host) until `done` holds; false after `seconds`, a deadline
// that only a fault reaches, however busy the machine.
bool eventually(const std::function<bool()>& done, double seconds = 60) {
  const auto start = Clock::now();
  while (!done()) {
    if (secondsSince(start) > seconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string testDirectory() {
  char path[PATH_MAX + 1] = {};
  const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  std::string exe(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/'));
}

// A process that is gone, or a zombie waiting to be reaped by whoever inherited it.
bool processEnded(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && line.size() > paren + 2 && line[paren + 2] == 'Z';
}

class RealTimeHostTest : public ::testing::Test {
 protected:
  RealTimeHostTest() : shared_(SharedConsole::create()) {
    Console& c = console();
    // The launcher's screen for a child: 40 columns, cyan on blue.
    c.mode = VideoMode::Text40;
    c.text_foreground = 3;
    c.text_background = 1;
  }
  Console& console() { return shared_.console(); }
  RealTimeHostOptions options(int64_t hold_ns = 0) {
    RealTimeHostOptions o;
    o.program_name = "TEST";
    o.children_in_own_group = true;
    o.failed_child_hold_ns = hold_ns;
    return o;
  }

  SharedConsole shared_;
};

// The upper bounds below tell a wait that ends from one that waits on for its far deadline (or
// for ever): how late a busy machine lets a woken thread run is the scheduler's affair.
constexpr double kEndedLongBefore = 30;  // seconds, against deadlines of 120 s or none

TEST_F(RealTimeHostTest, IdleWaitEndsAtItsDeadlineOrAtOnceForAKeyOrAQuit) {
  RealTimeHost host(shared_, options());
  auto start = Clock::now();
  const int64_t deadline = host.nowNs() + 100'000'000;
  host.idleUntil(deadline, IdleReason::TickWait);
  EXPECT_GE(secondsSince(start), 0.099);
  EXPECT_GE(host.nowNs(), deadline);
  EXPECT_LT(secondsSince(start), kEndedLongBefore);

  const std::function<void()> wakers[] = {[&] { typeKey(console(), 'k'); }, [&] { requestConsoleQuit(console()); }};
  for (const auto& wake : wakers) {
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      wake();
    });
    start = Clock::now();
    host.idleUntil(INT64_MAX, IdleReason::KeyPoll);  // no deadline: only the wake can end it
    EXPECT_LT(secondsSince(start), kEndedLongBefore);
    other.join();
  }
  // Once quit is asked for, nothing waits any more.
  start = Clock::now();
  host.idleUntil(host.nowNs() + 120'000'000'000, IdleReason::TickWait);
  EXPECT_LT(secondsSince(start), kEndedLongBefore);
}

TEST_F(RealTimeHostTest, ChildOutputIsShownOnTheScreenAndItsStatusReturned) {
  const struct {
    const char* command;
    int status;
    std::vector<std::string> rows;
  } cases[] = {
      {"Q1", 127, {"sh: 1: Q1: not found"}},
      {"echo one; echo two >&2; exit 3", 3, {"one", "two"}},
      {"printf 'caf\\303'; printf '\\251 ok\\n'", 0, {pc("café ok")}},
      {"kill -SEGV $$", 128 + SIGSEGV, {}},
      {"true", 0, {}},
  };
  for (const auto& c : cases) {
    SharedConsole shared = SharedConsole::create();
    shared.console().mode = VideoMode::Text40;
    RealTimeHost host(shared, options());
    EXPECT_EQ(host.runChild(c.command), c.status) << c.command;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(rowText(shared.console(), static_cast<int>(i) + 1), c.rows[i]) << c.command;
    }
    EXPECT_EQ(rowText(shared.console(), static_cast<int>(c.rows.size()) + 1), "") << c.command;
  }
}

TEST_F(RealTimeHostTest, ChildRunsInTheCurrentDirectoryWithTheProgramFolderFirstOnPath) {
  RealTimeHost host(shared_, options());
  char cwd[PATH_MAX + 1] = {};
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string check = "if [ \"${PATH%%:*}\" = '" + testDirectory() + "' ] && [ \"$(pwd)\" = '" + cwd +
                            "' ]; then echo same; else echo \"$PATH\"; pwd; fi";
  ASSERT_EQ(host.runChild(check), 0);
  EXPECT_EQ(rowText(console(), 1), "same") << screenText(console());
}

// An installed launcher finds its private programs (libexec/playden beside games/) after its own
// folder and before the user's PATH; without that folder, or from a build tree, nothing is added.
TEST(ChildSearchPath, ProgramFolderThenThePrivateFolderWhenThereIsOneThenThePath) {
  char tmpl[] = "/tmp/playden-path-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl, games = root + "/games", priv = games + "/" PLAYDEN_PRIVATE_FOLDER;
  ASSERT_EQ(std::system(("mkdir -p '" + games + "'").c_str()), 0);
  EXPECT_EQ(childSearchPath(games, "/bin"), games + ":/bin");
  ASSERT_EQ(std::system(("mkdir -p '" + priv + "'").c_str()), 0);
  EXPECT_EQ(childSearchPath(games, "/bin"), games + ":" + priv + ":/bin");
  EXPECT_EQ(childSearchPath(games, ""), games + ":" + priv + ":/usr/local/bin:/usr/bin:/bin");
  EXPECT_EQ(childSearchPath("", "/bin"), "/bin");
  ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

TEST_F(RealTimeHostTest, FailedChildKeepsItsScreenUntilAKeyWhichIsUsedUp) {
  RealTimeHost host(shared_, options(120'000'000'000));
  typeKey(console(), 'q');  // typed before the child ended: dropped, and it does not end the hold
  std::thread typist([&] {
    eventually([&] { return rowText(console(), 1) == "failed"; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    typeKey(console(), 'x');
  });
  const auto start = Clock::now();
  EXPECT_EQ(host.runChild("echo failed; exit 1"), 1);
  typist.join();
  EXPECT_GE(secondsSince(start), 0.3);
  EXPECT_LT(secondsSince(start), kEndedLongBefore) << "the key did not end the hold";
  EXPECT_EQ(console().key_head.load(), console().key_tail.load()) << "keys left for the menu";

  // Without a key the hold ends by itself, after the time it was given: longer than the
  // package's own hold, so that a host which ignored it would end too soon.
  const int64_t hold_ns = kFailedChildHoldNs + 1'000'000'000;
  RealTimeHost own_hold(shared_, options(hold_ns));
  const auto again = Clock::now();
  EXPECT_EQ(own_hold.runChild("exit 2"), 2);
  EXPECT_GE(secondsSince(again), static_cast<double>(hold_ns) / 1e9);
  EXPECT_LT(secondsSince(again), kEndedLongBefore);
}

TEST_F(RealTimeHostTest, ChildOnTheInheritedConsoleSharesScreenClockAndKeys) {
  // The console has been running for 1000 seconds: a child that started a clock of its own
  // would count from about 0 instead of from the shared count of some 18,000 ticks.
  console().epoch_ns -= 1000 * int64_t{1'000'000'000};
  RealTimeHost host(shared_, options());
  std::thread typist([&] {
    eventually([&] { return rowText(console(), 1) == "hello there"; });
    typeKey(console(), 'x');
  });
  const uint32_t ticks_before = static_cast<uint32_t>(tickCountAt(host.nowNs()));
  EXPECT_EQ(host.runChild("console_probe hello there"), 'x');
  typist.join();
  const uint32_t ticks_after = static_cast<uint32_t>(tickCountAt(host.nowNs()));
  const auto child_ticks = static_cast<uint32_t>(std::atoi(rowText(console(), 2).c_str()));
  EXPECT_GE(child_ticks, ticks_before);
  EXPECT_LE(child_ticks, ticks_after);
}

TEST_F(RealTimeHostTest, WhatAChildLeftQueuedOnTheSpeakerIsCutWhenItEndsHoweverItEnds) {
  const struct {
    const char* command;
    int status;
  } cases[] = {{"console_probe tune", 0}, {"console_probe tune kill", 128 + SIGKILL}};
  for (const auto& c : cases) {
    SharedConsole shared = SharedConsole::create();
    RealTimeHost host(shared, options());
    EXPECT_EQ(host.runChild(c.command), c.status) << c.command;
    const int64_t ended = host.nowNs();
    std::vector<SpeakerEvent> events;
    SpeakerRingReader().read(shared.console(), events);
    ASSERT_FALSE(events.empty()) << c.command;
    const int64_t tune_start = events.front().start_ns;
    EXPECT_NE(speakerDivisorAt(events, tune_start), 0u) << c.command << ": the tune began";
    for (const int64_t t : {ended, ended + 500'000'000, tune_start + 3'400'000'000}) {
      EXPECT_EQ(speakerDivisorAt(events, t), 0u)
          << c.command << ": still sounding " << (t - ended) << " ns after the end";
    }
  }
}

TEST_F(RealTimeHostTest, ChildErrorIsShownOnceAndFails) {
  RealTimeHost host(shared_, options());
  EXPECT_EQ(host.runChild("console_probe error"), 1);
  EXPECT_EQ(occurrences(screenText(console()), "Error 53"), 1) << screenText(console());
}

TEST_F(RealTimeHostTest, ClosingEndsAChildThatListensAtOnce) {
  RealTimeHost host(shared_, options());
  std::thread closer([&] {
    eventually([&] { return rowText(console(), 1) == "waiting"; });
    requestConsoleQuit(console());
    host.interruptChild();
  });
  // Status 0: it ended by itself; one stopped after the grace would show SIGKILL.
  EXPECT_EQ(host.runChild("console_probe waiting"), 0) << "it did not end by itself before it was stopped";
  closer.join();
}

TEST_F(RealTimeHostTest, ClosingStopsAChildThatDoesNotListenAndAllItStarted) {
  RealTimeHost host(shared_, options());
  std::thread closer([&] {
    eventually([&] { return !rowText(console(), 1).empty(); });
    requestConsoleQuit(console());
    host.interruptChild();
  });
  const auto start = Clock::now();
  const int status = host.runChild("sleep 120 & echo $!; sleep 120");
  closer.join();
  EXPECT_EQ(status, 128 + SIGKILL);
  EXPECT_GE(secondsSince(start), 0.9);
  EXPECT_LT(secondsSince(start), kEndedLongBefore);
  const pid_t background = std::atoi(rowText(console(), 1).c_str());
  ASSERT_GT(background, 0);
  EXPECT_TRUE(eventually([&] { return processEnded(background); })) << "process " << background << " left behind";
}

// Runs the probe as a user would, from a terminal; returns its status and what it printed.
struct ProbeRun {
  int status;
  std::string out, err;
};
ProbeRun runProbeDirectly(const std::vector<std::string>& args) {
  const std::string dir = "/tmp/playden-host-test-" + std::to_string(getpid());
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u " + std::string(kConsoleFdVariable) +
                        " '" + testDirectory() + "/console_probe'";
  for (const auto& arg : args) command += " '" + arg + "'";
  command += " >" + dir + ".out 2>" + dir + ".err";
  const int raw = std::system(command.c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
  };
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + ".out"), slurp(dir + ".err")};
}

TEST(ProgramEntry, HelpAndVersionNeedNoDisplayAndNoDisplayIsSaidClearly) {
  const ProbeRun help = runProbeDirectly({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, std::string("PROBE version ") + kVersion + "\nusage: console_probe [text]\n");
  const ProbeRun version = runProbeDirectly({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("PROBE version ") + kVersion + "\n");
  // Only as the sole argument: otherwise it is a command tail like any other.
  const ProbeRun tail = runProbeDirectly({"--help", "me"});
  EXPECT_NE(tail.status, 0);
  EXPECT_EQ(tail.out, "");
  EXPECT_NE(tail.err.find("PROBE: no display available"), std::string::npos) << tail.err;
}

// The SDL key code a US layout gives for a case's key (`key` says what else a layout made of it).
SDL_Keycode symFor(const testing::PcKeyCase& c) {
  const std::string key = c.key;
  if (key == "Escape") return SDLK_ESCAPE;
  if (key == "Enter") return c.scancode == SDL_SCANCODE_KP_ENTER ? SDLK_KP_ENTER : SDLK_RETURN;
  if (key == "Backspace") return SDLK_BACKSPACE;
  if (key == "Tab") return SDLK_TAB;
  if (key == "CapsLock") return SDLK_CAPSLOCK;
  if (key.size() == 1) return key[0] >= 'A' && key[0] <= 'Z' ? key[0] - 'A' + 'a' : key[0];
  return SDL_SCANCODE_TO_KEYCODE(c.scancode);
}

std::string describe(const testing::PcKeyCase& c) {
  std::string what;
  if (c.held & testing::kShift) what += "Shift+";
  if (c.held & testing::kCtrl) what += "Ctrl+";
  if (c.held & testing::kAlt) what += "Alt+";
  if (c.held & testing::kAltGr) what += "AltGr+";
  if (c.held & testing::kNumLock) what += "NumLock+";
  return what + c.code + " (" + c.key + ")";
}

// The window: the key press gives the code; a character comes from the window's text input.
TEST(KeyCodes, WindowGivesThePcCodesOfTheOneKeyTable) {
  for (const testing::PcKeyCase& c : testing::kPcKeyCases) {
    uint16_t modifiers = 0;
    if (c.held & testing::kShift) modifiers |= KMOD_LSHIFT;
    if (c.held & testing::kCtrl) modifiers |= KMOD_LCTRL;
    if (c.held & testing::kAlt) modifiers |= KMOD_LALT;
    if (c.held & testing::kAltGr) modifiers |= KMOD_RALT;
    if (c.held & testing::kNumLock) modifiers |= KMOD_NUM;
    const uint16_t pressed = pcKeyForKeyDown(c.scancode, symFor(c), modifiers);
    EXPECT_EQ(pressed, c.text ? keys::kNone : c.want) << describe(c);
    if (c.text) {
      EXPECT_EQ(pcKeysForText(c.key), std::vector<uint16_t>{c.want}) << describe(c);
    }
  }

  EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(isFullScreenToggle(SDLK_RETURN, KMOD_RALT));
  EXPECT_FALSE(isFullScreenToggle(SDLK_RETURN, 0));
  EXPECT_FALSE(isFullScreenToggle(SDLK_a, KMOD_LALT));
}

// The page: what the browser host makes of a KeyboardEvent, by the same table. AltGr is reported
// as some systems report it, with Ctrl and Alt.
TEST(KeyCodes, PageGivesThePcCodesOfTheOneKeyTable) {
  for (const testing::PcKeyCase& c : testing::kPcKeyCases) {
    const bool alt_graph = c.held & testing::kAltGr;
    const PageKeyResult typed =
        pcKeyForPage({c.code, c.key, (c.held & testing::kShift) != 0, (c.held & testing::kCtrl) != 0 || alt_graph,
                      (c.held & testing::kAlt) != 0 || alt_graph, alt_graph, false});
    EXPECT_EQ(typed.key, c.want) << describe(c);
    EXPECT_EQ(typed.text, c.text) << describe(c);
  }
  // The Meta (Windows, Command) key's shortcuts are the system's; its arrows are still arrows.
  EXPECT_EQ(pcKeyForPage({"KeyC", "c", false, false, false, false, true}).key, keys::kNone);
  EXPECT_EQ(pcKeyForPage({"ArrowUp", "ArrowUp", false, false, false, false, true}).key, keys::kUp);
  // A key the browser cannot place goes by its name; a character the PC lacks still reaches the
  // program, which says so.
  EXPECT_EQ(pcKeyForPage({"", "ArrowLeft"}).key, keys::kLeft);
  EXPECT_EQ(pcKeyForPage({"Unidentified", "Enter"}).key, keys::kEnter);
  const PageKeyResult euro = pcKeyForPage({"KeyE", "\xE2\x82\xAC", false, true, true, true});
  EXPECT_EQ(euro.key, keys::kUnshowable);
  EXPECT_TRUE(euro.text);
  EXPECT_EQ(pcKeyForPage({"KeyE", "\xC3\xA9"}).key, 130);  // é
  EXPECT_EQ(pcKeyForPage({"Quote", "Dead"}).key, keys::kNone);
}

// Every row of the table is one key: one HID usage, one page name, found by either.
TEST(KeyCodes, EachRowOfTheKeyTableIsFoundByItsUsageAndItsName) {
  for (const PcKeyRow& row : kPcKeyRows) {
    EXPECT_EQ(pcKeyAt(row.usage), &row) << row.code;
    EXPECT_EQ(pcKeyNamed(row.code), &row) << row.code;
  }
}

TEST(KeyCodes, TypedTextGivesPcCharacters) {
  EXPECT_EQ(pcKeysForText("+"), std::vector<uint16_t>{'+'});
  EXPECT_EQ(pcKeysForText("G"), std::vector<uint16_t>{'G'});
  EXPECT_EQ(pcKeysForText("@ "), (std::vector<uint16_t>{'@', ' '}));
  EXPECT_EQ(pcKeysForText("é"), std::vector<uint16_t>{130});
  // No PC character: a code that says so, for the program to tell the user.
  EXPECT_EQ(pcKeysForText("a€b"), (std::vector<uint16_t>{'a', keys::kUnshowable, 'b'}));
  EXPECT_EQ(pcKeysForText("\xff"), std::vector<uint16_t>{});
}

TEST(ScreenLayout, PictureIsFourToThreeAtAWholeScaleWhereTheWindowAllows) {
  const struct {
    int window_width, window_height;
    ScreenArea area;
  } cases[] = {
      {1008, 756, {24, 18, 960, 720}},     // the window as it opens
      {960, 720, {0, 0, 960, 720}},        // no room left for a border
      {1920, 1080, {320, 60, 1280, 960}},  // full screen: scale 4, not the 4.5 that would fit
      {800, 600, {80, 60, 640, 480}},     {1000, 500, {180, 10, 640, 480}},  // a wide window: two whole steps
      {700, 400, {83, 0, 533, 400}},  // less than two steps: the largest 4:3 that fits
      {200, 300, {0, 75, 200, 150}},
  };
  for (const auto& c : cases) {
    const ScreenArea a = screenArea(c.window_width, c.window_height);
    EXPECT_EQ(a.x, c.area.x) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(a.y, c.area.y) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(a.width, c.area.width) << c.window_width << "x" << c.window_height;
    EXPECT_EQ(a.height, c.area.height) << c.window_width << "x" << c.window_height;
  }
  EXPECT_EQ(openingScale(1920, 1050), 3);
  EXPECT_EQ(openingScale(1366, 740), 2);
  EXPECT_EQ(openingScale(640, 480), 1);
  EXPECT_EQ(windowWidthAtScale(3), 1008);
  EXPECT_EQ(windowHeightAtScale(3), 756);
}

TEST(ScreenLayout, EveryConsolePixelIsShownUnderItsCentreAndTheBorderAllRound) {
  const struct {
    int frame_width, window_width, window_height;
  } cases[] = {{320, 1008, 756}, {640, 1008, 756}, {320, 1920, 1080}, {640, 700, 500}, {320, 250, 190}};
  for (const auto& c : cases) {
    Frame frame;
    frame.width = c.frame_width;
    frame.height = kScreenHeight;
    frame.border = 0xABCDEF;
    frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (std::size_t i = 0; i < frame.rgb.size(); ++i) frame.rgb[i] = static_cast<uint32_t>(i);  // each pixel its own
    const int pitch = c.window_width + 3;  // a row of the window may be longer than the window
    std::vector<uint32_t> window(static_cast<std::size_t>(pitch) * c.window_height, 0xDEAD);
    std::vector<int> columns;
    drawFrameInWindow(frame, window.data(), pitch, c.window_width, c.window_height, columns);

    const ScreenArea a = screenArea(c.window_width, c.window_height);
    const std::string what =
        std::to_string(c.frame_width) + " in " + std::to_string(c.window_width) + "x" + std::to_string(c.window_height);
    int wrong = 0;
    for (int y = 0; y < c.window_height; ++y) {
      for (int x = 0; x < c.window_width; ++x) {
        const uint32_t shown = window[static_cast<std::size_t>(y) * pitch + x];
        const bool inside = x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
        if (!inside) {
          wrong += shown != frame.border;
          continue;
        }
        // The frame pixel under the window pixel's centre.
        const int fx = static_cast<int>((x - a.x + 0.5) * frame.width / a.width);
        const int fy = static_cast<int>((y - a.y + 0.5) * frame.height / a.height);
        wrong += shown != frame.rgb[static_cast<std::size_t>(fy) * frame.width + fx];
      }
    }
    EXPECT_EQ(wrong, 0) << what;
    // Every console pixel shows somewhere, so nothing the programs draw is lost.
    std::vector<bool> seen(frame.rgb.size());
    for (int y = a.y; y < a.y + a.height; ++y) {
      for (int x = a.x; x < a.x + a.width; ++x) {
        const uint32_t shown = window[static_cast<std::size_t>(y) * pitch + x];
        if (shown < seen.size()) seen[shown] = true;
      }
    }
    if (a.width >= frame.width && a.height >= frame.height) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << what;
    }
  }
}

TEST(Teletype, ChildOutputWrapsScrollsAndObeysControlCharacters) {
  SharedConsole shared = SharedConsole::create();
  Console& c = shared.console();
  c.mode = VideoMode::Text40;
  ConsoleTeletype tty(c);
  tty.write("ab\rX\n");
  tty.write("a\tb|c\bd\n");
  tty.write(std::string(45, '=') + "\n");
  EXPECT_EQ(rowText(c, 1), "Xb");
  EXPECT_EQ(rowText(c, 2), "a       b|d");
  EXPECT_EQ(rowText(c, 3), std::string(40, '='));
  EXPECT_EQ(rowText(c, 4), "=====");
  EXPECT_EQ(c.cursor_row, 4);
  EXPECT_EQ(c.cursor_col, 0);

  for (int line = 1; line <= 30; ++line) {
    tty.write("L");
    tty.write(std::to_string(line) + "\n");
  }
  EXPECT_EQ(rowText(c, 24), "L30");
  EXPECT_EQ(rowText(c, 1), "L7");
  EXPECT_EQ(rowText(c, 25), "");

  c.mode = VideoMode::Graphics;
  c.cursor_row = 0;
  c.cursor_col = 0;
  tty.write("A");
  for (int y = 0; y < kCellSize; ++y) {
    for (int x = 0; x < kCellSize; ++x) {
      EXPECT_EQ(c.pixels[y][x], (kPcFont8x8[static_cast<unsigned char>('A')][y] & (0x80 >> x)) ? 3 : 0)
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace playden
