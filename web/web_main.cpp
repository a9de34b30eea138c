// The browser build's entry: the page names the program to start (the launcher unless it says
// otherwise) and sends keys through the exports below.
#include <emscripten.h>

#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "programs/program_table.h"
#include "services/charset.h"
#include "services/host/pc_keys.h"
#include "services/host/screen_layout.h"
#include "services/host/web_host.h"
#include "services/keys.h"

EM_JS(void, js_ended, (), { Module.playden.ended(); });

namespace {
playden::WebHost* g_host = nullptr;

// Where the page writes a key press's KeyboardEvent.code and .key (UTF-8, each ended by a zero
// byte and cut to fit) before web_key_press. Both are short names or one character.
constexpr int kKeyNameBytes = 32;
char g_key_names[2][kKeyNameBytes] = {};

std::string_view keyName(const char (&name)[kKeyNameBytes]) { return {name, strnlen(name, kKeyNameBytes)}; }
}  // namespace

extern "C" {
// A key from the page: a PC key code, or with `code_point` set the character typed, in the PC
// character set (dropped when the PC has no such character). Returns whether it was taken.
EMSCRIPTEN_KEEPALIVE int web_key(int key, int code_point) {
  if (code_point > 0) {
    // A letter the PC set lacks still reaches the program, which can say that it cannot be shown.
    key = playden::pcCharForCodePoint(static_cast<uint32_t>(code_point));
    if (key <= 0) key = playden::keys::kUnshowable;
  }
  if (g_host == nullptr || key <= 0 || key > 0xFFFF) return 0;
  return g_host->typeKey(static_cast<uint16_t>(key)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE char* web_key_names() { return &g_key_names[0][0]; }

// A key press from the page, its names in web_key_names(): types what the PC's keyboard typed for
// it (services/host/pc_keys.h). Returns the key code typed, 0 when the key typed its character, and
// -1 when the press means nothing to the PC (the page leaves it to the browser).
EMSCRIPTEN_KEEPALIVE int web_key_press(int shift, int ctrl, int alt, int alt_graph, int meta) {
  const playden::PageKeyResult typed = playden::pcKeyForPage(
      {keyName(g_key_names[0]), keyName(g_key_names[1]), shift != 0, ctrl != 0, alt != 0, alt_graph != 0, meta != 0});
  if (typed.key == playden::keys::kNone) return -1;
  if (g_host != nullptr) g_host->typeKey(typed.key);
  return typed.text ? 0 : typed.key;
}

// The picture's size on a stage of width x height device pixels, by the window's rule
// (screenArea): the width in the high 16 bits, the height in the low ones.
EMSCRIPTEN_KEEPALIVE int web_screen_size(int width, int height) {
  const playden::ScreenArea area = playden::screenArea(width, height);
  return area.width << 16 | area.height;
}

EMSCRIPTEN_KEEPALIVE int web_touch(int x, int y) { return g_host != nullptr && g_host->touch(x, y) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE uint32_t web_key_waits() { return g_host == nullptr ? 0 : g_host->keyWaits(); }
}

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  if (command_line.empty()) command_line = "PLAYDEN";
  playden::WebHost host(playden::programTable());
  g_host = &host;
  int status = 1;
  try {
    status = host.run(playden::toPcCharset(command_line));
  } catch (const std::exception& error) {
    host.reportUnhandledError(error.what());
  }
  g_host = nullptr;
  js_ended();
  return status;
}
