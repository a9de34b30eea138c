// The PC keyboard as its BIOS reported it, once for every host: one row per physical key, named
// by its USB HID usage (the value of SDL's scan code) and by the name a web page's KeyboardEvent
// gives the same key (`code`), with the code the key gave alone and with Shift, Ctrl or Alt. A key
// that types a character gives none: its character comes as typed text, so that the keyboard
// layout and Shift are honoured; a key without one gives kExtendedKey plus the PC's scan code, as
// the BIOS gave code 0 and the scan code.
//
// The window host (key_map.cpp) looks keys up by their SDL scan code, the browser host
// (web_main.cpp) by the page's KeyboardEvent; both then follow pcKeyCode, so the two give the
// same codes for the same key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/charset.h"
#include "services/host/host_layer.h"
#include "services/keys.h"

namespace playden {

// The modifiers the PC's codes depend on. Alt is the left Alt: the right one is AltGr on many
// layouts and types characters, so it counts as none of these.
constexpr unsigned kPcShift = 1;
constexpr unsigned kPcCtrl = 2;
constexpr unsigned kPcAlt = 4;
constexpr unsigned kPcNumLock = 8;

struct PcKeyRow {
  uint16_t usage;         // the USB HID usage (keyboard page), which is SDL's scan code
  std::string_view code;  // KeyboardEvent.code
  // The code with the modifier held; 0 where the modifier leaves the key as it is. With several
  // held, Alt counts first, then Ctrl, then Shift (the BIOS's order).
  uint16_t plain, shift, ctrl, alt;
  // The four control keys are found by what the layout makes of a key, not by its place, as the
  // PC's keyboard driver did: a key made Esc is Esc, and Esc's place made something else is not.
  uint8_t control = 0;
  // A keypad key types its digit as text with Num Lock on, and is its editing key with it off.
  bool keypad = false;
};

namespace pc_key_rows {
constexpr uint16_t x(int scan_code) { return static_cast<uint16_t>(kExtendedKey | scan_code); }
// Alt with a letter or a digit gave the scan code of the key's place on the keyboard.
constexpr PcKeyRow letter(uint16_t usage, std::string_view code, int scan_code) {
  return {usage, code, 0, 0, 0, x(scan_code)};
}
// The editing keys gave their own codes alone and with Ctrl (the enhanced keyboard's BIOS);
// Shift and Alt leave them as they are.
constexpr PcKeyRow editing(uint16_t usage, std::string_view code, int plain, int with_ctrl, bool keypad = false) {
  return {usage, code, x(plain), 0, x(with_ctrl), 0, 0, keypad};
}
// F1-F10 are contiguous in the BIOS's numbering per modifier; F11 and F12 came later and sit
// elsewhere.
constexpr PcKeyRow function(uint16_t usage, std::string_view code, int plain, int shift, int ctrl, int alt) {
  return {usage, code, x(plain), x(shift), x(ctrl), x(alt)};
}
}  // namespace pc_key_rows

// clang-format off
inline constexpr auto kPcKeyRows = [] {
  using namespace pc_key_rows;
  return std::array<PcKeyRow, 74>{{
      letter(0x04, "KeyA", 30), letter(0x05, "KeyB", 48), letter(0x06, "KeyC", 46), letter(0x07, "KeyD", 32),
      letter(0x08, "KeyE", 18), letter(0x09, "KeyF", 33), letter(0x0A, "KeyG", 34), letter(0x0B, "KeyH", 35),
      letter(0x0C, "KeyI", 23), letter(0x0D, "KeyJ", 36), letter(0x0E, "KeyK", 37), letter(0x0F, "KeyL", 38),
      letter(0x10, "KeyM", 50), letter(0x11, "KeyN", 49), letter(0x12, "KeyO", 24), letter(0x13, "KeyP", 25),
      letter(0x14, "KeyQ", 16), letter(0x15, "KeyR", 19), letter(0x16, "KeyS", 31), letter(0x17, "KeyT", 20),
      letter(0x18, "KeyU", 22), letter(0x19, "KeyV", 47), letter(0x1A, "KeyW", 17), letter(0x1B, "KeyX", 45),
      letter(0x1C, "KeyY", 21), letter(0x1D, "KeyZ", 44),
      letter(0x1E, "Digit1", 120), letter(0x1F, "Digit2", 121), letter(0x20, "Digit3", 122),
      letter(0x21, "Digit4", 123), letter(0x22, "Digit5", 124), letter(0x23, "Digit6", 125),
      letter(0x24, "Digit7", 126), letter(0x25, "Digit8", 127), letter(0x26, "Digit9", 128),
      letter(0x27, "Digit0", 129),
      //  usage  code          plain       shift   ctrl        alt  control
      {0x28, "Enter",     keys::kEnter,     0, 10,                    0, keys::kEnter},
      {0x29, "Escape",    keys::kEsc,       0, 0,                     0, keys::kEsc},
      {0x2A, "Backspace", keys::kBackspace, 0, keys::kCtrlBackspace,  0, keys::kBackspace},
      {0x2B, "Tab",       keys::kTab,       x(15), 0,                 0, keys::kTab},
      letter(0x2D, "Minus", 130), letter(0x2E, "Equal", 131),
      //        usage  code   plain shift ctrl alt
      function(0x3A, "F1",  59, 84, 94, 104), function(0x3B, "F2",  60, 85, 95, 105),
      function(0x3C, "F3",  61, 86, 96, 106), function(0x3D, "F4",  62, 87, 97, 107),
      function(0x3E, "F5",  63, 88, 98, 108), function(0x3F, "F6",  64, 89, 99, 109),
      function(0x40, "F7",  65, 90, 100, 110), function(0x41, "F8",  66, 91, 101, 111),
      function(0x42, "F9",  67, 92, 102, 112), function(0x43, "F10", 68, 93, 103, 113),
      function(0x44, "F11", 133, 135, 137, 139), function(0x45, "F12", 134, 136, 138, 140),
      //       usage  code          plain ctrl
      editing(0x49, "Insert",     82, 146), editing(0x4A, "Home",      71, 119),
      editing(0x4B, "PageUp",     73, 132), editing(0x4C, "Delete",    83, 147),
      editing(0x4D, "End",        79, 117), editing(0x4E, "PageDown",  81, 118),
      editing(0x4F, "ArrowRight", 77, 116), editing(0x50, "ArrowLeft", 75, 115),
      editing(0x51, "ArrowDown",  80, 145), editing(0x52, "ArrowUp",   72, 141),
      editing(0x59, "Numpad1", 79, 117, true), editing(0x5A, "Numpad2", 80, 145, true),
      editing(0x5B, "Numpad3", 81, 118, true), editing(0x5C, "Numpad4", 75, 115, true),
      editing(0x5E, "Numpad6", 77, 116, true), editing(0x5F, "Numpad7", 71, 119, true),
      editing(0x60, "Numpad8", 72, 141, true), editing(0x61, "Numpad9", 73, 132, true),
      editing(0x62, "Numpad0", 82, 146, true), editing(0x63, "NumpadDecimal", 83, 147, true),
  }};
}();
// clang-format on

// The row of the key at a place, by its HID usage or its KeyboardEvent.code; nullptr for a key
// the table does not hold (Shift alone, Caps Lock, the punctuation keys, ...).
inline const PcKeyRow* pcKeyAt(uint16_t usage) {
  for (const PcKeyRow& row : kPcKeyRows) {
    if (row.usage == usage) return &row;
  }
  return nullptr;
}
inline const PcKeyRow* pcKeyNamed(std::string_view code) {
  for (const PcKeyRow& row : kPcKeyRows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// The code a key press gives, or keys::kNone when it gives none (it types a character, or meant
// nothing to the PC). `place` is the pressed key's row; `meaning` what the keyboard layout makes
// of the key, where the codes depend on that: a control key's character (keys::kEsc, kEnter,
// kBackspace, kTab), or a lower-case letter 'a'-'z' (Ctrl with a letter gives 1-26, for the
// letter the layout puts there), else 0. `modifiers`: kPc... bits.
inline uint16_t pcKeyCode(const PcKeyRow* place, uint16_t meaning, unsigned modifiers) {
  const PcKeyRow* row = place;
  if (row != nullptr && row->control != 0) row = nullptr;
  for (const PcKeyRow& control : kPcKeyRows) {
    if (meaning != 0 && control.control == meaning) row = &control;
  }
  if (row != nullptr && row->keypad && (modifiers & kPcNumLock)) row = nullptr;
  if (row != nullptr) {
    uint16_t code = 0;
    if (modifiers & kPcAlt) code = row->alt;
    if (code == 0 && (modifiers & kPcCtrl)) code = row->ctrl;
    if (code == 0 && (modifiers & kPcShift)) code = row->shift;
    if (code == 0) code = row->plain;
    if (code != 0) return code;
  }
  if (modifiers & kPcAlt) return keys::kNone;  // Alt with a key the BIOS gave no Alt code
  if ((modifiers & kPcCtrl) && meaning >= 'a' && meaning <= 'z') return keys::ctrl(static_cast<char>(meaning));
  return keys::kNone;
}

// A key press as a web page sees it: KeyboardEvent.code, .key and the modifiers it reports.
struct PageKeyPress {
  std::string_view code;
  std::string_view key;
  bool shift = false, ctrl = false, alt = false, alt_graph = false, meta = false;
};

// What a page's key press types: a key code, or the character (in the PC character set,
// keys::kUnshowable for one the set lacks) with `text` set; keys::kNone for a press that means
// nothing to the PC, which the page leaves to the browser.
struct PageKeyResult {
  uint16_t key = keys::kNone;
  bool text = false;
};

inline PageKeyResult pcKeyForPage(const PageKeyPress& press) {
  // A single character in `key` is what the key types; its code point when it is one.
  uint32_t code_point = 0;
  std::size_t end = 0;
  const bool one_character = decodeUtf8(press.key, end, code_point) && end == press.key.size();

  uint16_t meaning = 0;
  if (press.key == "Escape") meaning = keys::kEsc;
  if (press.key == "Enter") meaning = keys::kEnter;
  if (press.key == "Backspace") meaning = keys::kBackspace;
  if (press.key == "Tab") meaning = keys::kTab;
  if (one_character && code_point >= 'a' && code_point <= 'z') meaning = static_cast<uint16_t>(code_point);
  if (one_character && code_point >= 'A' && code_point <= 'Z') meaning = static_cast<uint16_t>(code_point - 'A' + 'a');
  // AltGr (some systems report it as Ctrl and Alt as well) types characters.
  const bool ctrl = press.ctrl && !press.alt_graph;
  const bool alt = press.alt && !press.alt_graph;
  // A page is told no Num Lock state on some systems; a keypad key that types a digit has it on.
  unsigned modifiers = one_character ? kPcNumLock : 0;
  if (press.shift) modifiers |= kPcShift;
  if (ctrl) modifiers |= kPcCtrl;
  if (alt) modifiers |= kPcAlt;
  // A key the browser cannot place is taken by its name (the names of the keys without a
  // character are their places' names).
  const PcKeyRow* place = pcKeyNamed(press.code);
  if (place == nullptr && (press.code.empty() || press.code == "Unidentified")) place = pcKeyNamed(press.key);

  if (const uint16_t code = pcKeyCode(place, meaning, modifiers); code != keys::kNone) return {code, false};
  if (ctrl || alt || press.meta || !one_character) return {};
  // A letter the PC set lacks still reaches the program, which can say that it cannot be shown.
  const int ch = pcCharForCodePoint(code_point);
  return {ch > 0 ? static_cast<uint16_t>(ch) : keys::kUnshowable, true};
}

}  // namespace playden
