// The launcher's screens against their reference images (tests/golden/launcher-*.png), which are
// also the README's pictures of it.
#include <gtest/gtest.h>

#include "launcher/launcher.h"
#include "launcher/tables.h"
#include "tests/support/golden.h"
#include "tests/support/screen.h"

namespace playden {
namespace {

TEST(LauncherGolden, MenuWithoutAndWithABannerAndTheClosingNotice) {
  const struct {
    const char* image;
    const char* tail;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"launcher-menu", "", {}},
      {"launcher-menu-banner", "Welcome, Sam!", {}},
      {"launcher-closing", "", {keys::kEsc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    HeadlessHost host(c.tail);
    for (uint16_t key : c.keys) host.keyWhenWaiting(key);
    test_support::runProgram<Launcher>(host, launcherData());
    ASSERT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
    EXPECT_TRUE(test_support::screenMatchesGolden(host, c.image));
  }
}

}  // namespace
}  // namespace playden
