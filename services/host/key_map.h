// The window's keys as the PC's BIOS reported them (the table is services/host/pc_keys.h, which
// the browser host follows too). A key that types a character arrives as that character (from the
// window's text input, so the keyboard layout and Shift are honoured); a key that types none
// arrives as kExtendedKey plus the PC's scan code, as the BIOS gave code 0 and the scan code.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "services/host/host_layer.h"

namespace playden {

// The key code for a key press that gives no text input: Esc, Enter, Backspace, Tab, arrows,
// function keys, the editing keys, the keypad with Num Lock off, and Ctrl or Alt with a letter.
// 0 when the press types a character (that comes as text input) or means nothing to the PC.
uint16_t pcKeyForKeyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t modifiers);

// The key codes for typed text (UTF-8): one per character, keys::kUnshowable for a character the
// PC character set lacks.
std::vector<uint16_t> pcKeysForText(std::string_view utf8);

// True for the window's own keys (Alt+Enter: full screen), which the programs never see.
bool isFullScreenToggle(SDL_Keycode sym, uint16_t modifiers);

}  // namespace playden
