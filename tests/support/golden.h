// Reference images: a screen is compared pixel for pixel with tests/golden/NAME.png.
//
// When the image is missing or differs, the screen is written to NAME-ACTUAL.png in the build's
// golden-actual/ folder and the check fails naming both files. After a deliberate change to
// what a screen shows, scripts/refresh-golden.sh runs the golden tests with
// PLAYDEN_REFRESH_GOLDEN=1, which writes the screens into tests/golden/ instead of comparing;
// look at every image it changed before committing them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "services/host/headless_host.h"
#include "services/render.h"

namespace playden::test_support {

struct GoldenFolders {
  std::string golden;    // the reference images, in the source tree
  std::string actual;    // where differing screens are written
  bool refresh = false;  // write the references instead of comparing
};

// The project's folders, and the refresh mode from the environment.
GoldenFolders goldenFolders();

// Compares a rendered frame with NAME.png in `folders.golden` (or, refreshing, writes it).
::testing::AssertionResult compareWithGolden(const Frame& frame, const std::string& name, const GoldenFolders& folders);

// The host's screen, or a frame rendered earlier in the run, against tests/golden/NAME.png:
//   EXPECT_TRUE(screenMatchesGolden(host, "tilehunt-title"));
::testing::AssertionResult screenMatchesGolden(const HeadlessHost& host, const std::string& name);
::testing::AssertionResult frameMatchesGolden(const Frame& frame, const std::string& name);

}  // namespace playden::test_support
