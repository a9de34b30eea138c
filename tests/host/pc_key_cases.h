// Key presses and the PC codes they must give: the one list the window's key test
// (host_test.cpp, KeyCodes), the page's key mapping natively, and the browser test
// (tests/browser/screens.test.mjs, through pc_key_cases_json) all check against.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>

#include "services/keys.h"

namespace playden::testing {

// What is held with the key.
enum Held : unsigned {
  kNoneHeld = 0,
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,    // the left Alt
  kAltGr = 8,  // the right Alt of a layout that types characters with it
  kNumLock = 16,
};

struct PcKeyCase {
  const char* code;       // the key's place: KeyboardEvent.code
  const char* key;        // what the layout makes of it: KeyboardEvent.key (a US layout but where said)
  unsigned held;          // Held bits
  SDL_Scancode scancode;  // the same place for the window
  uint16_t want;          // the key code, or the character when `text`; keys::kNone: nothing
  bool text;              // the key types `want` as its character
  bool in_browser;        // Chromium under test presses it so (no AltGr, no keypad with Num Lock on,
                          // not Tab or F11/F12, which the page leaves to the browser)
};

inline constexpr uint16_t kX = kExtendedKey;

// clang-format off
inline constexpr PcKeyCase kPcKeyCases[] = {
    {"Enter", "Enter", kNoneHeld, SDL_SCANCODE_RETURN, keys::kEnter, false, true},
    {"NumpadEnter", "Enter", kNoneHeld, SDL_SCANCODE_KP_ENTER, keys::kEnter, false, true},
    {"Enter", "Enter", kCtrl, SDL_SCANCODE_RETURN, 10, false, true},
    {"Backspace", "Backspace", kNoneHeld, SDL_SCANCODE_BACKSPACE, keys::kBackspace, false, true},
    {"Backspace", "Backspace", kCtrl, SDL_SCANCODE_BACKSPACE, keys::kCtrlBackspace, false, true},
    {"Tab", "Tab", kNoneHeld, SDL_SCANCODE_TAB, keys::kTab, false, false},
    {"Tab", "Tab", kShift, SDL_SCANCODE_TAB, kX | 15, false, false},
    {"ArrowUp", "ArrowUp", kNoneHeld, SDL_SCANCODE_UP, keys::kUp, false, true},
    {"ArrowDown", "ArrowDown", kNoneHeld, SDL_SCANCODE_DOWN, keys::kDown, false, true},
    {"ArrowLeft", "ArrowLeft", kNoneHeld, SDL_SCANCODE_LEFT, keys::kLeft, false, true},
    {"ArrowRight", "ArrowRight", kShift, SDL_SCANCODE_RIGHT, keys::kRight, false, true},
    {"ArrowRight", "ArrowRight", kCtrl, SDL_SCANCODE_RIGHT, kX | 116, false, true},
    {"ArrowUp", "ArrowUp", kAlt, SDL_SCANCODE_UP, keys::kUp, false, true},
    {"Home", "Home", kNoneHeld, SDL_SCANCODE_HOME, keys::kHome, false, true},
    {"End", "End", kNoneHeld, SDL_SCANCODE_END, keys::kEnd, false, true},
    {"PageUp", "PageUp", kNoneHeld, SDL_SCANCODE_PAGEUP, keys::kPageUp, false, true},
    {"PageDown", "PageDown", kNoneHeld, SDL_SCANCODE_PAGEDOWN, keys::kPageDown, false, true},
    {"Insert", "Insert", kNoneHeld, SDL_SCANCODE_INSERT, kX | 82, false, true},
    {"Delete", "Delete", kNoneHeld, SDL_SCANCODE_DELETE, keys::kDelete, false, true},
    {"Delete", "Delete", kCtrl, SDL_SCANCODE_DELETE, kX | 147, false, true},
    {"F1", "F1", kNoneHeld, SDL_SCANCODE_F1, keys::kF1, false, true},
    {"F2", "F2", kNoneHeld, SDL_SCANCODE_F2, keys::kF2, false, true},
    {"F3", "F3", kNoneHeld, SDL_SCANCODE_F3, keys::kF3, false, false},  // the editor would ask
    {"F10", "F10", kNoneHeld, SDL_SCANCODE_F10, kX | 68, false, true},
    {"F11", "F11", kNoneHeld, SDL_SCANCODE_F11, kX | 133, false, false},
    {"F12", "F12", kNoneHeld, SDL_SCANCODE_F12, kX | 134, false, false},
    {"F1", "F1", kShift, SDL_SCANCODE_F1, kX | 84, false, true},
    {"F1", "F1", kCtrl, SDL_SCANCODE_F1, kX | 94, false, true},
    {"F1", "F1", kAlt, SDL_SCANCODE_F1, kX | 104, false, true},
    {"F1", "F1", kAlt | kCtrl, SDL_SCANCODE_F1, kX | 104, false, true},
    {"F12", "F12", kAlt, SDL_SCANCODE_F12, kX | 140, false, false},
    {"Numpad8", "ArrowUp", kNoneHeld, SDL_SCANCODE_KP_8, keys::kUp, false, true},
    {"NumpadDecimal", "Delete", kCtrl, SDL_SCANCODE_KP_PERIOD, kX | 147, false, true},
    {"Numpad8", "8", kNumLock, SDL_SCANCODE_KP_8, '8', true, false},
    {"KeyA", "a", kNoneHeld, SDL_SCANCODE_A, 'a', true, true},
    {"KeyA", "A", kShift, SDL_SCANCODE_A, 'A', true, true},
    {"KeyA", "a", kCtrl, SDL_SCANCODE_A, keys::ctrl('a'), false, true},
    {"KeyZ", "Z", kCtrl | kShift, SDL_SCANCODE_Z, 26, false, true},
    {"KeyA", "a", kAlt, SDL_SCANCODE_A, kX | 30, false, true},
    {"KeyM", "m", kAlt, SDL_SCANCODE_M, kX | 50, false, true},
    {"KeyA", "a", kAlt | kCtrl, SDL_SCANCODE_A, kX | 30, false, true},
    {"Digit1", "1", kAlt, SDL_SCANCODE_1, kX | 120, false, true},
    {"Digit0", "0", kAlt, SDL_SCANCODE_0, kX | 129, false, true},
    {"Equal", "=", kAlt, SDL_SCANCODE_EQUALS, kX | 131, false, true},
    {"Equal", "+", kShift, SDL_SCANCODE_EQUALS, '+', true, true},
    {"Space", " ", kNoneHeld, SDL_SCANCODE_SPACE, ' ', true, true},
    {"Digit1", "!", kShift, SDL_SCANCODE_1, '!', true, true},
    {"Digit1", "1", kCtrl, SDL_SCANCODE_1, keys::kNone, false, true},   // Ctrl with no letter
    {"Space", " ", kAlt, SDL_SCANCODE_SPACE, keys::kNone, false, true},  // Alt with no Alt code
    {"ShiftLeft", "Shift", kShift, SDL_SCANCODE_LSHIFT, keys::kNone, false, true},
    {"CapsLock", "CapsLock", kNoneHeld, SDL_SCANCODE_CAPSLOCK, keys::kNone, false, false},
    {"KeyQ", "@", kAltGr, SDL_SCANCODE_Q, '@', true, false},
    // Another layout: Ctrl goes by the letter the layout puts on a key, Alt by the key's place,
    // and the control keys by what the layout made them.
    {"KeyQ", "a", kCtrl, SDL_SCANCODE_Q, keys::ctrl('a'), false, false},
    {"KeyQ", "a", kAlt, SDL_SCANCODE_Q, kX | 16, false, false},
    {"CapsLock", "Escape", kNoneHeld, SDL_SCANCODE_CAPSLOCK, keys::kEsc, false, false},
    {"Escape", "CapsLock", kNoneHeld, SDL_SCANCODE_ESCAPE, keys::kNone, false, false},
    {"Escape", "Escape", kNoneHeld, SDL_SCANCODE_ESCAPE, keys::kEsc, false, true},  // last: it ends the editor
};
// clang-format on

}  // namespace playden::testing
