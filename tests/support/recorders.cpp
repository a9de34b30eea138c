/*
 * Sorts each new screen by where its drawn rows lie, opening a showing when all of them are in the
 * band and closing it when any row outside is drawn; a blank screen changes nothing.
 */
#include "tests/support/recorders.h"

#include <algorithm>

namespace playden::test_support {

void BandRecorder::watch() {
  if (!updates_.changedSinceLastLook(host_)) return;
  bool in_band = false, outside = false;
  // The scan stops at the first drawn row outside the band.
  for (int y = 0; y < kScreenHeight && !outside; ++y) {
    const uint8_t* row = host_.console().pixels[y];
    if (std::none_of(row, row + kScreenWidth, [](uint8_t p) { return p != 0; })) continue;
    if (y >= top_ && y < top_ + height_) {
      in_band = true;
    } else {
      outside = true;
    }
  }
  if (in_band && !outside) {
    if (!showing_) {
      showings_.emplace_back();
      background_.push_back(host_.console().gfx_background);
      showing_ = true;
    }
    Band band = screenRows(host_, top_, height_);
    // A screen update that leaves the band unchanged adds no frame.
    if (showings_.back().empty() || showings_.back().back() != band) {
      showings_.back().push_back(std::move(band));
      shown_at_.push_back(host_.nowNs());
    }
  } else if (outside && showing_) {
    showing_ = false;
    after_.push_back(screenPixels(host_));
  }
}

}  // namespace playden::test_support
