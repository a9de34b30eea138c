#include "services/host/key_map.h"

#include "services/charset.h"
#include "services/host/pc_keys.h"
#include "services/keys.h"

namespace playden {

namespace {
// What the layout makes of the key, as far as the PC's codes depend on it (pcKeyCode).
uint16_t meaningOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return keys::kEsc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_BACKSPACE: return keys::kBackspace;
    case SDLK_TAB: return keys::kTab;
    default: return sym >= SDLK_a && sym <= SDLK_z ? static_cast<uint16_t>(sym) : 0;
  }
}
}  // namespace

bool isFullScreenToggle(SDL_Keycode sym, uint16_t modifiers) {
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) && !(modifiers & KMOD_CTRL);
}

uint16_t pcKeyForKeyDown(SDL_Scancode scancode, SDL_Keycode sym, uint16_t modifiers) {
  unsigned pc_modifiers = 0;
  if (modifiers & KMOD_SHIFT) pc_modifiers |= kPcShift;
  if (modifiers & KMOD_CTRL) pc_modifiers |= kPcCtrl;
  if (modifiers & KMOD_LALT) pc_modifiers |= kPcAlt;  // right Alt is AltGr on many layouts and types characters
  if (modifiers & KMOD_NUM) pc_modifiers |= kPcNumLock;
  // SDL's scan codes are the keys' USB HID usages.
  return pcKeyCode(pcKeyAt(static_cast<uint16_t>(scancode)), meaningOf(sym), pc_modifiers);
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
