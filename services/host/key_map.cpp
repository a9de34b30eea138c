#include "services/host/key_map.h"

#include <array>

#include "services/charset.h"
#include "services/console.h"
#include "services/keys.h"

namespace playden {

namespace {
constexpr uint16_t extended(int scan_code) { return static_cast<uint16_t>(kExtendedKey | scan_code); }

// The editing and arrow keys, alone and with Ctrl, as the enhanced keyboard's BIOS gave them.
// Shift and Alt leave them as they are.
struct EditingKey {
  SDL_Scancode key;
  SDL_Scancode keypad;  // the same key on the keypad with Num Lock off
  uint8_t plain;
  uint8_t with_ctrl;
};
constexpr std::array<EditingKey, 10> kEditingKeys = {{
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, 71, 119},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, 72, 141},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, 73, 132},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, 75, 115},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, 77, 116},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, 79, 117},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, 80, 145},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, 81, 118},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, 82, 146},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, 83, 147},
}};

// F1-F10 are contiguous in the BIOS's numbering per modifier; F11 and F12 came later and sit
// elsewhere.
uint16_t functionKey(int index, uint16_t modifiers) {
  const bool shift = modifiers & KMOD_SHIFT;
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_LALT;
  if (index < 10) {
    const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return extended(base + index);
  }
  const int base = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
  return extended(base + (index - 10));
}

// Alt with a letter or digit gave code 0 and the scan code of the key's place on the keyboard.
uint16_t altKey(SDL_Scancode key) {
  static constexpr uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return extended(kLetterScanCodes[key - SDL_SCANCODE_A]);
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return extended(120 + (key - SDL_SCANCODE_1));
  if (key == SDL_SCANCODE_MINUS) return extended(130);
  if (key == SDL_SCANCODE_EQUALS) return extended(131);
  return 0;
}

}  // namespace

bool isFullScreenToggle(SDL_Keycode sym, uint16_t modifiers) {
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) && !(modifiers & KMOD_CTRL);
}

uint16_t pcKeyForKeyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t modifiers) {
  const bool shift = modifiers & KMOD_SHIFT;
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_LALT;  // right Alt is AltGr on many layouts and types characters

  switch (sym) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ctrl ? 10 : 13;
    case SDLK_BACKSPACE: return ctrl ? 127 : 8;
    case SDLK_TAB: return shift ? extended(15) : 9;
    default: break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return functionKey(scancode - SDL_SCANCODE_F1, modifiers);
  }
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
    return functionKey(10 + (scancode - SDL_SCANCODE_F11), modifiers);
  }
  const bool num_lock = modifiers & KMOD_NUM;
  for (const EditingKey& key : kEditingKeys) {
    if (scancode == key.key || (scancode == key.keypad && !num_lock)) {
      return extended(ctrl ? key.with_ctrl : key.plain);
    }
  }
  if (alt) return altKey(scancode);
  if (ctrl && sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>(sym - SDLK_a + 1);
  return 0;
}

std::vector<uint16_t> pcKeysForText(std::string_view utf8) {
  std::vector<uint16_t> keys;
  for (std::size_t pos = 0; pos < utf8.size();) {
    uint32_t code_point = 0;
    if (!decodeUtf8(utf8, pos, code_point)) {
      ++pos;  // a malformed byte is skipped
      continue;
    }
    // A letter the PC set lacks still reaches the program, which can say that it cannot be shown.
    const int ch = pcCharForCodePoint(code_point);
    keys.push_back(ch > 0 ? static_cast<uint16_t>(ch) : keys::kUnshowable);
  }
  return keys;
}

}  // namespace playden
