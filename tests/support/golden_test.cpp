// The reference-image check itself: it passes only on an identical screen, and every failure
// leaves the screen beside the build and names both files.
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "services/png.h"
#include "tests/support/word_folder.h"

namespace playden::test_support {
namespace {

Frame frameOf(int width, int height, uint32_t colour) {
  // Every pixel gets the same colour, and width times height is computed in size_t.
  return {width, height, 0, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, colour)};
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

PngImage read(const std::string& path) {
  PngImage image;
  std::string error;
  // A failed read is reported at this call, as well as through whatever comparison the caller
  // makes on the result.
  EXPECT_TRUE(readPng(path, image, error)) << error;
  return image;
}

class GoldenCheck : public ::testing::Test {
 protected:
  // The actual folder gets an extra /out level that does not exist yet, so every failing case also
  // shows that the missing folder is created.
  GoldenFolders folders() const { return {golden_.path(), actual_.path() + "/out", false}; }
  std::string goldenPath() const { return golden_.path() + "/screen.png"; }
  std::string actualPath() const { return actual_.path() + "/out/screen-ACTUAL.png"; }

  WordFolder golden_, actual_;
};

TEST_F(GoldenCheck, FailuresWriteTheScreenBesideTheBuildAndNameBothFiles) {
  Frame screen = frameOf(8, 4, 0x0000AA);
  // Two pixels differ from the reference, index 21 at x 5, y 2 and index 25 at x 1, y 3, so the
  // message must count 2 of 32 and name the first.
  screen.rgb[2 * 8 + 5] = 0xFFFFFF;
  screen.rgb[3 * 8 + 1] = 0xFFFFFF;
  const Frame reference = frameOf(8, 4, 0x0000AA);
  const struct {
    const char* name;
    std::function<void()> make_reference;
    std::string says;
  } cases[] = {
      {"no reference", [] {}, goldenPath() + ": no such reference image yet"},
      {"a differing reference", [&] { writePng(goldenPath(), 8, 4, reference.rgb); },
       goldenPath() + ": 2 of 32 pixels differ from the screen; the first at x 5, y 2 is #0000AA in the image, "
                      "#FFFFFF on the screen"},
      {"a reference of another size", [&] { writePng(goldenPath(), 4, 8, reference.rgb); },
       goldenPath() + " is 4 x 8 pixels, the screen 8 x 4"},
      {"a reference that is no image", [&] { golden_.write("screen.png", "not an image"); },
       goldenPath() + ": not a PNG file"},
  };
  // The 4 x 8 reference holds the same 32 pixels as the screen, so only the width and height check
  // can fail it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed first so no case sees a reference or screen left by the one before;
    // removing a missing file just returns false.
    std::filesystem::remove(goldenPath());
    std::filesystem::remove(actualPath());
    c.make_reference();
    const ::testing::AssertionResult result = compareWithGolden(screen, "screen", folders());
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find("the screen: " + actualPath()), std::string::npos) << message;
    EXPECT_NE(message.find("the reference: " + goldenPath()), std::string::npos) << message;
    EXPECT_NE(message.find("scripts/refresh-golden.sh"), std::string::npos) << message;
    // Whatever the cause, every failure must leave the screen's exact pixels in the ACTUAL file.
    ASSERT_TRUE(exists(actualPath()));
    EXPECT_TRUE(read(actualPath()).rgb == screen.rgb);
  }
}

TEST_F(GoldenCheck, AnIdenticalScreenPassesAndClearsAnEarlierFailure) {
  const Frame screen = frameOf(640, 200, 0x55FFFF);
  // With no reference yet, the first comparison fails and leaves an ACTUAL file, which the passing
  // comparison below must remove.
  EXPECT_FALSE(compareWithGolden(screen, "screen", folders()));
  ASSERT_TRUE(exists(actualPath()));
  ASSERT_TRUE(writePng(goldenPath(), 640, 200, screen.rgb));

  EXPECT_TRUE(compareWithGolden(screen, "screen", folders()));
  EXPECT_FALSE(exists(actualPath()));
  // The border around the picture is no part of the reference.
  Frame other_border = screen;
  other_border.border = 0xFF55FF;
  EXPECT_TRUE(compareWithGolden(other_border, "screen", folders()));
}

TEST_F(GoldenCheck, RefreshingWritesTheReferenceWhichThenMatches) {
  GoldenFolders refresh = folders();
  refresh.refresh = true;
  Frame screen = frameOf(320, 200, 0x000000);
  screen.rgb[123] = 0xFF55FF;
  // An old reference is replaced.
  ASSERT_TRUE(writePng(goldenPath(), 320, 200, frameOf(320, 200, 0xFFFFFF).rgb));
  // Refresh succeeds over the old white reference; the stored pixels must then equal the screen's,
  // and no ACTUAL file may exist.
  EXPECT_TRUE(compareWithGolden(screen, "screen", refresh));
  EXPECT_TRUE(read(goldenPath()).rgb == screen.rgb);
  EXPECT_FALSE(exists(actualPath()));
  // A normal comparison afterwards shows that the written reference reads back as a match.
  EXPECT_TRUE(compareWithGolden(screen, "screen", folders()));
}

}  // namespace
}  // namespace playden::test_support
