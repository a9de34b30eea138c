// Playing SCALES on the headless host as a child does: the screen it shows, the blocks read off
// the pans, the beam's tilt, the row of stars, and the key each answer takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scales/scales.h"
#include "services/charset.h"
#include "services/host/headless_host.h"
#include "tests/support/big_text.h"

namespace playden::scales_test {

using activity::kCyan;
using activity::kMagenta;
using activity::kWhite;
using scales::Question;
using scales::Side;

enum class Screen { Title, Question, RoundEnd, Other };

inline Screen screenOf(const HeadlessHost& host) {
  if (host.rowText(24).find("Press a key to start") != std::string::npos &&
      test_support::findBigText(host, "SCALES", activity::kTitleScale).found()) {
    return Screen::Title;
  }
  if (host.rowText(22).find("You got") != std::string::npos) return Screen::RoundEnd;
  if (host.rowText(22) == "         Which side is heavier?") return Screen::Question;
  return Screen::Other;
}

// A block of `side` pixels with its top left at (x, y): a white outline, and magenta all round
// just inside it.
inline bool blockAt(const HeadlessHost& host, int x, int y, int side) {
  if (x < 0 || y < 0 || x + side > activity::kScreenWidthPx) return false;
  for (int n = 0; n < side; ++n) {
    if (host.pixel(x + n, y) != kWhite || host.pixel(x + n, y + side - 1) != kWhite || host.pixel(x, y + n) != kWhite ||
        host.pixel(x + side - 1, y + n) != kWhite) {
      return false;
    }
  }
  for (int n = 1; n < side - 1; ++n) {
    if (host.pixel(x + n, y + 1) != kMagenta || host.pixel(x + n, y + side - 2) != kMagenta ||
        host.pixel(x + 1, y + n) != kMagenta || host.pixel(x + side - 2, y + n) != kMagenta) {
      return false;
    }
  }
  return true;
}

// The digit written on a numbered block at (x, y), white on magenta, or 0.
inline int digitOn(const HeadlessHost& host, int x, int y) {
  const int left = x + scales::kDigitInsetPx, top = y + scales::kDigitInsetPx, scale = scales::kDigitScale;
  for (int digit = 1; digit <= 9; ++digit) {
    bool all = true;
    for (int py = 0; all && py < 8 * scale; ++py) {
      for (int px = 0; all && px < 8 * scale; ++px) {
        const bool on = (kPcFont8x8['0' + digit][py / scale] & (0x80 >> (px / scale))) != 0;
        all = on == (host.pixel(left + px, top + py) == kWhite);
      }
    }
    if (all) return digit;
  }
  return 0;
}

// The blocks in the pan hung at pan_x with its rim at rim_y, left to right and bottom up, found
// wherever they stand over it; numbered tells which kind was found.
inline std::vector<int> blocksInPan(const HeadlessHost& host, int pan_x, int rim_y, bool& numbered) {
  std::vector<int> equal, weights;  // a pan holds blocks of one kind
  for (int y = rim_y - 1; y > rim_y - 60; --y) {
    for (int x = pan_x - scales::kPanHalfPx; x < pan_x + scales::kPanHalfPx; ++x) {
      if (blockAt(host, x, y - scales::kNumberedBlockPx + 1, scales::kNumberedBlockPx)) {
        weights.push_back(digitOn(host, x, y - scales::kNumberedBlockPx + 1));
      } else if (blockAt(host, x, y - scales::kEqualBlockPx + 1, scales::kEqualBlockPx)) {
        equal.push_back(1);
      }
    }
  }
  numbered = !weights.empty();
  return numbered ? weights : equal;
}

// The question the balance shows while it waits, level.
inline std::optional<Question> questionShown(const HeadlessHost& host) {
  if (screenOf(host) != Screen::Question) return std::nullopt;
  const int rim_y = scales::kPivotY + scales::kPanDropPx;
  Question question;
  bool right_numbered = false;
  question.left = blocksInPan(host, scales::kPivotX - scales::kBeamHalfPx, rim_y, question.numbered);
  question.right = blocksInPan(host, scales::kPivotX + scales::kBeamHalfPx, rim_y, right_numbered);
  if (question.left.empty() || question.right.empty() || question.numbered != right_numbered) return std::nullopt;
  return question;
}

// How far below the pivot the beam's left end stands (negative: above), read where the beam is
// three pixels thick two pixels in from its end; nullopt when no beam stands there.
inline std::optional<int> beamTilt(const HeadlessHost& host) {
  const int x = scales::kPivotX - scales::kBeamHalfPx + 2;
  for (int y = scales::kPivotY - 20; y < scales::kPivotY + 20; ++y) {
    if (host.pixel(x, y) == kWhite && host.pixel(x, y + 1) == kWhite && host.pixel(x, y + 2) == kWhite) {
      return y + 1 - scales::kPivotY;
    }
  }
  return std::nullopt;
}

inline uint16_t keyFor(Side side) {
  return side == Side::Left ? keys::kLeft : side == Side::Right ? keys::kRight : static_cast<uint16_t>('=');
}

// The ten stars of row 1: 'o' hollow, '*' filled, '.' hollow with a dot.
inline std::string stars(const HeadlessHost& host) {
  std::string marks;
  for (int n = 0; n < activity::kQuestionsPerRound; ++n) {
    const int x = (activity::kScreenWidthPx - activity::kQuestionsPerRound * 16) / 2 + 4 + 16 * n;
    const int middle = host.pixel(x + 3, 3);
    marks += middle == kMagenta ? '.' : middle == kWhite ? '*' : host.pixel(x + 3, 0) == kWhite ? 'o' : '?';
  }
  return marks;
}

}  // namespace playden::scales_test
