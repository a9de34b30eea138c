// The console between threads, as the window uses it: the window's thread shows the screen and
// plays the speaker ring while the program's thread draws and queues sound. Both sides run at
// once here for a good while; the thread sanitizer build (scripts/sanitize.sh) turns any plain
// access that meets the other side into a failure, and the checks below catch what a torn read
// would show.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "services/host/realtime_host.h"
#include "services/host/shared_console.h"
#include "services/picture.h"
#include "services/render.h"
#include "services/services.h"
#include "services/speaker_synth.h"

namespace playden {
namespace {

TEST(ConsoleBetweenThreads, WindowShowsTheScreenWhileTheProgramDrawsOnEveryScreenKind) {
  SharedConsole shared = SharedConsole::create();
  RealTimeHost host(shared, {});
  Services sv(host);

  std::atomic<bool> drawing = true;
  std::atomic<int> frames = 0;
  std::thread window([&] {
    Frame frame;
    while (drawing.load()) {
      renderConsole(shared.console(), frame);
      frames.fetch_add(1);
      // Whatever moment it was caught at, a frame is one of the screens' sizes.
      ASSERT_TRUE(frame.width == kScreenWidth || frame.width == 2 * kScreenWidth) << frame.width;
    }
  });

  // The window shows a first frame before the program starts drawing, so the two always overlap,
  // however fast the drawing goes.
  while (frames.load() == 0) std::this_thread::yield();
  const std::vector<int16_t> block = {16, 4, -1, -1, -1, -1};  // 8 x 4 pixels of colour 3
  for (int round = 0; round < 20; ++round) {
    sv.textScreen(round % 2 == 0 ? 40 : 80, 7, 1, round % 16);
    for (int line = 0; line < 30; ++line) sv.printText("a line that scrolls the screen up");  // scrolls
    sv.graphicsScreen();
    sv.setColours(round % 16, round % 2);
    for (int line = 0; line < 30; ++line) sv.printText("drawn in graphics");
    sv.putPicture(round, round, block, PutMode::Xor);
    sv.drawLine(0, 0, 319, 199, 2);
  }
  sv.textScreen(40, 3, 1, 1);
  sv.printText("last");
  drawing = false;
  window.join();

  const Frame last = renderConsole(shared.console());
  EXPECT_EQ(last.width, kScreenWidth);
  EXPECT_EQ(last.border, cgaColour(1));
}

TEST(ConsoleBetweenThreads, SpeakerRingReaderGetsOnlyWholeEventsInOrderWhileTheWriterLapsIt) {
  SharedConsole shared = SharedConsole::create();
  Console& console = shared.console();
  constexpr int kEvents = 40 * kSpeakerRingSize;
  // Every field of event i follows from i, so a copy made of two events shows.
  const auto frequencyOf = [](int64_t i) { return 40 + static_cast<int>(i % 9000); };

  std::thread program([&] {
    for (int i = 0; i < kEvents; ++i) writeSpeakerEvent(console, makeSpeakerEvent(i, i + 1, frequencyOf(i)));
  });

  SpeakerRingReader reader;
  std::vector<SpeakerEvent> got;
  uint64_t read = 0;
  int64_t previous = -1;
  while (read + reader.lost() < kEvents) {
    got.clear();
    read += reader.read(console, got);
    for (const SpeakerEvent& e : got) {
      ASSERT_GT(e.start_ns, previous) << "out of order";
      previous = e.start_ns;
      ASSERT_EQ(e.end_ns, e.start_ns + 1) << "event " << e.start_ns << " is torn";
      ASSERT_EQ(e.freq_hz, static_cast<uint32_t>(frequencyOf(e.start_ns))) << "event " << e.start_ns << " is torn";
      ASSERT_EQ(e.pit_divisor, pitDivisor(e.freq_hz)) << "event " << e.start_ns << " is torn";
    }
  }
  program.join();
  EXPECT_EQ(read + reader.lost(), static_cast<uint64_t>(kEvents));
  EXPECT_EQ(previous, kEvents - 1);
}

}  // namespace
}  // namespace playden
