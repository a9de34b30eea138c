// Keys: the codes the host puts into the type-ahead buffer (services/clock.h: pushKey) and
// Services::readKey() hands the program. Programs compare them with a character ('g', '1') or a
// name here (keys::kEsc).
#pragma once

#include <cstdint>

namespace playden {

// A key with a character is its code in the PC character set; a key without one (arrows,
// function keys) is kExtendedKey | its PC scan code.
constexpr uint16_t kExtendedKey = 0x100;

namespace keys {
constexpr uint16_t kNone = 0;  // readKey(): no key waits; no key has this code
constexpr uint16_t kBackspace = 8;
constexpr uint16_t kTab = 9;
constexpr uint16_t kEnter = 13;
constexpr uint16_t kEsc = 27;
constexpr uint16_t kSpace = ' ';
constexpr uint16_t kPlus = '+';
constexpr uint16_t kAt = '@';
constexpr uint16_t kCtrlBackspace = 127;
constexpr uint16_t kF1 = kExtendedKey | 59;
constexpr uint16_t kF2 = kExtendedKey | 60;
constexpr uint16_t kF3 = kExtendedKey | 61;
constexpr uint16_t kHome = kExtendedKey | 71;
constexpr uint16_t kUp = kExtendedKey | 72;
constexpr uint16_t kPageUp = kExtendedKey | 73;
constexpr uint16_t kLeft = kExtendedKey | 75;
constexpr uint16_t kRight = kExtendedKey | 77;
constexpr uint16_t kEnd = kExtendedKey | 79;
constexpr uint16_t kDown = kExtendedKey | 80;
constexpr uint16_t kPageDown = kExtendedKey | 81;
constexpr uint16_t kDelete = kExtendedKey | 83;

// Ctrl with a letter: 1 for Ctrl+A to 26 for Ctrl+Z, whichever the case of `letter`.
constexpr uint16_t ctrl(char letter) {
  return static_cast<uint16_t>((letter >= 'a' && letter <= 'z' ? letter - 'a' : letter - 'A') + 1);
}

// Codes no PC key has, which the hosts put into the buffer like keys.
// The window was closed (or the program asked to end by a signal) while the program holds unsaved
// work (Services::setUnsavedWork): the program asks what to do with it, as for Esc. A program that
// holds none is ended at once instead, and never reads this code.
constexpr uint16_t kClose = 0x200;
// A character was typed that the PC character set has no glyph for: the game could never show it.
constexpr uint16_t kUnshowable = 0x201;
}  // namespace keys

}  // namespace playden
