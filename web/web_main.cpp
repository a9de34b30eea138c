// The browser build's entry: the page names the program to start (the launcher unless it says
// otherwise) and sends keys through the exports below.
#include <emscripten.h>

#include <exception>
#include <string>

#include "programs/program_table.h"
#include "services/charset.h"
#include "services/host/web_host.h"
#include "services/keys.h"

EM_JS(void, js_ended, (), { Module.playden.ended(); });

namespace {
playden::WebHost* g_host = nullptr;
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
