// Recorders that watch the screen at every polling point of a run and keep what a test needs.
#pragma once

#include <cstdint>
#include <vector>

#include "services/host/headless_host.h"
#include "tests/support/screen.h"

namespace playden::test_support {

// Records an animation drawn in a band of rows on an otherwise empty graphics screen, such as
// figures marching across: every screen whose drawn pixels (colour 1 to 3) all lie in the band
// is a frame of it, kept once however long it stays. A run of such screens is one showing; a
// screen drawn outside the band ends it.
class BandRecorder {
 public:
  using Band = std::vector<uint8_t>;  // the band's rows of colour numbers, as screenRows gives

  BandRecorder(HeadlessHost& host, int top, int height) : host_(host), top_(top), height_(height) {}

  // Call at every polling point.
  void watch();

  int top() const { return top_; }
  int height() const { return height_; }
  // The frames of each showing, in order.
  const std::vector<std::vector<Band>>& showings() const { return showings_; }
  // The whole screen first seen after each showing.
  const std::vector<std::vector<uint8_t>>& after() const { return after_; }
  // The background colour as each showing began.
  const std::vector<int>& background() const { return background_; }
  // When each frame was first seen (console time), all showings in turn.
  const std::vector<int64_t>& shownAt() const { return shown_at_; }

 private:
  HeadlessHost& host_;
  int top_, height_;
  ScreenUpdates updates_;
  bool showing_ = false;
  std::vector<std::vector<Band>> showings_;
  std::vector<std::vector<uint8_t>> after_;
  std::vector<int> background_;
  std::vector<int64_t> shown_at_;
};

}  // namespace playden::test_support
