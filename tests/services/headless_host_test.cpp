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

}  // namespace
}  // namespace playden
