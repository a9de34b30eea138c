#include "services/host/headless_host.h"

#include <gtest/gtest.h>

namespace playden {
namespace {

TEST(HeadlessHost, ScriptedKeysArriveAtTheirTimeOrWhenTheirTextShows) {
  HeadlessHost host;
  std::vector<std::pair<uint16_t, double>> got;  // key and the virtual second it was read
  host.keyAt(2.5, 'a');
  host.keyWhenText("ready", 'b');
  host.keysWhenWaiting("c");
  const int status = host.run({}, [&](Services& sv) {
    auto read = [&] {
      const uint16_t key = sv.waitKey();
      got.emplace_back(key, host.seconds());
    };
    sv.graphicsScreen();
    read();  // "c" at once: the program waits
    read();  // "a" when its time comes
    sv.printText("ready");
    read();        // "b" as soon as the text shows
    sv.waitKey();  // nothing more: the run stops here
  });
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(host.stoppedWaitingForKey());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].first, 'c');
  EXPECT_EQ(got[0].second, 0.0);
  EXPECT_EQ(got[1].first, 'a');
  EXPECT_DOUBLE_EQ(got[1].second, 2.5);
  EXPECT_EQ(got[2].first, 'b');
  EXPECT_DOUBLE_EQ(got[2].second, 2.5);
}

// A key wait with a deadline: a key typed before it ends the wait at once, none ends it at the
// deadline with kNone, and each wait is one sleep (one key wait), not a wake-up a tick.
TEST(HeadlessHost, AKeyWaitWithADeadlineEndsAtTheKeyOrAtTheDeadlineInOneSleep) {
  HeadlessHost host;
  host.stop_when_waiting_for_key = false;  // an unanswered wait lets time pass
  host.keyAt(1.5, 'x');
  struct Got {
    uint16_t key;
    double at;
    int waits;
  };
  std::vector<Got> got;
  host.run({}, [&](Services& sv) {
    auto read = [&](int wait_ms) {
      const int waits = host.keyWaits();
      const uint16_t key = sv.waitKeyFor(wait_ms);
      got.push_back({key, host.seconds(), host.keyWaits() - waits});
    };
    read(4000);      // 'x' at 1.5 s
    read(4000);      // nothing: 5.5 s
    sv.tickCount();  // a program that read the clock still sleeps to the deadline, not to the next tick
    read(2000);
    host.type('y');
    read(4000);  // waiting already: at once
    read(0);     // only a look
  });
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].key, 'x');
  EXPECT_DOUBLE_EQ(got[0].at, 1.5);
  EXPECT_EQ(got[1].key, keys::kNone);
  EXPECT_NEAR(got[1].at, 5.5, 1e-9);
  EXPECT_EQ(got[1].waits, 1);
  EXPECT_EQ(got[2].key, keys::kNone);
  EXPECT_NEAR(got[2].at, 7.5, 1e-9);
  EXPECT_EQ(got[2].waits, 1);
  EXPECT_EQ(got[3].key, 'y');
  EXPECT_NEAR(got[3].at, 7.5, 1e-9);
  EXPECT_EQ(got[4].key, keys::kNone);
  EXPECT_NEAR(got[4].at, 7.5, 1e-9);
}

// Milliseconds and clock ticks both ways, rounded up: a wait of msOfTicks(n) never ends before the
// nth tick, and ticksInMs(ms) is the first tick at or after ms.
TEST(HeadlessHost, TicksAndMillisecondsRoundUpEachWay) {
  struct Case {
    int64_t ms;
    uint32_t ticks;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{54, 1}, Case{55, 2}, Case{1000, 19}, Case{4000, 73}}) {
    EXPECT_EQ(Services::ticksInMs(c.ms), c.ticks) << c.ms << " ms";
  }
  for (uint32_t ticks : {0u, 1u, 18u, 73u, 1000u}) {
    const int ms = Services::msOfTicks(ticks);
    EXPECT_GE(ms * 1193182.0 / 65536.0 / 1000.0, ticks - 1e-9) << ticks << " ticks";
    EXPECT_LT((ms - 1) * 1193182.0 / 65536.0 / 1000.0, ticks) << ticks << " ticks";
  }
}

}  // namespace
}  // namespace playden
