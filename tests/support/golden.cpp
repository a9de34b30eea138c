/*
 * Compares a rendered frame with a reference PNG, or in refresh mode writes the frame as the new
 * reference. goldenFolders takes the folders from two build macros and the mode from the
 * environment. compareWithGolden reads the reference, checks its size and counts pixels that
 * differ in their low 24 bits. On any failure it writes the screen as NAME-ACTUAL.png and builds a
 * message naming both files; screenMatchesGolden and frameMatchesGolden are the short forms a test
 * calls.
 */
#include "tests/support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "services/png.h"

namespace playden::test_support {

namespace {

std::string hexColour(uint32_t rgb) {
  char text[8];
  // Only the low 24 bits are shown, so 0x0000AA becomes #0000AA; eight bytes hold the #, six
  // digits and the NUL.
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// Writes the frame to `path`, making its folder; a failure is told in the returned text.
std::string writeFrame(const Frame& frame, const std::string& path) {
  std::error_code ignored;
  // A folder that cannot be made is not reported here; writePng then fails, and that failure is
  // reported.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // The caller detects success by the returned text being exactly the path.
  if (!writePng(path, frame.width, frame.height, frame.rgb)) return "could not be written: " + path;
  return path;
}

}  // namespace

GoldenFolders goldenFolders() {
  const char* refresh = std::getenv("PLAYDEN_REFRESH_GOLDEN");
  // Refresh is on when the variable is set, is not empty and does not start with the character 0.
  return {PLAYDEN_GOLDEN_DIR, PLAYDEN_GOLDEN_ACTUAL_DIR, refresh != nullptr && *refresh != '\0' && *refresh != '0'};
}

::testing::AssertionResult compareWithGolden(const Frame& frame, const std::string& name,
                                             const GoldenFolders& folders) {
  const std::string golden_path = folders.golden + "/" + name + ".png";
  const std::string actual_path = folders.actual + "/" + name + "-ACTUAL.png";
  std::error_code ignored;
  if (folders.refresh) {
    const std::string written = writeFrame(frame, golden_path);
    if (written != golden_path) return ::testing::AssertionFailure() << "the reference image " << written;
    // Otherwise a screen written by an earlier failing comparison would stay beside the new
    // reference.
    std::filesystem::remove(actual_path, ignored);
    return ::testing::AssertionSuccess() << "wrote " << golden_path;
  }

  PngImage golden;
  std::string error;
  std::string difference;
  if (!std::filesystem::exists(golden_path)) {
    difference = golden_path + ": no such reference image yet";
  } else if (!readPng(golden_path, golden, error)) {
    difference = error;
  } else if (golden.width != frame.width || golden.height != frame.height) {
    difference = golden_path + " is " + std::to_string(golden.width) + " x " + std::to_string(golden.height) +
                 " pixels, the screen " + std::to_string(frame.width) + " x " + std::to_string(frame.height);
  } else {
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
      // The top byte is masked off on both sides, so only the low 24 bits decide; the size check
      // above ensures golden.rgb has as many pixels as the frame.
      if ((golden.rgb[i] & 0xFFFFFF) == (frame.rgb[i] & 0xFFFFFF)) continue;
      if (differing++ == 0) first = i;
    }
    if (differing == 0) {
      std::filesystem::remove(actual_path, ignored);  // left by an earlier failing run
      return ::testing::AssertionSuccess();
    }
    // The first differing index becomes a position through the width: with width 8, index 21 is x
    // 5, y 2.
    const int x = static_cast<int>(first % static_cast<std::size_t>(frame.width));
    const int y = static_cast<int>(first / static_cast<std::size_t>(frame.width));
    difference = golden_path + ": " + std::to_string(differing) + " of " + std::to_string(frame.rgb.size()) +
                 " pixels differ from the screen; the first at x " + std::to_string(x) + ", y " + std::to_string(y) +
                 " is " + hexColour(golden.rgb[first]) + " in the image, " + hexColour(frame.rgb[first]) +
                 " on the screen";
  }
  // The screen is written for every failure, including a missing or unreadable reference; if that
  // write fails, the message gives the reason in place of the path.
  return ::testing::AssertionFailure() << "\n  " << difference << "\n  the screen: " << writeFrame(frame, actual_path)
                                       << "\n  the reference: " << golden_path
                                       << "\n  if the screen changed on purpose, run scripts/refresh-golden.sh and "
                                          "look at the images it wrote";
}

::testing::AssertionResult screenMatchesGolden(const HeadlessHost& host, const std::string& name) {
  return frameMatchesGolden(renderConsole(host.console()), name);
}

::testing::AssertionResult frameMatchesGolden(const Frame& frame, const std::string& name) {
  return compareWithGolden(frame, name, goldenFolders());
}

}  // namespace playden::test_support
