// Prints the key cases the browser can press (pc_key_cases.h) as JSON, for
// tests/browser/screens.test.mjs: [{"press": "Control+ArrowRight", "code": ..., "codePoint": ...}],
// with what the page reports as typed ({code, codePoint}, as web/page.js's lastKey) or null.
#include <iostream>
#include <string>

#include "tests/host/pc_key_cases.h"

int main() {
  using namespace playden::testing;
  std::string out = "[\n";
  for (const PcKeyCase& c : kPcKeyCases) {
    if (!c.in_browser) continue;
    std::string press;
    if (c.held & kCtrl) press += "Control+";
    if (c.held & kShift && std::string(c.code) != "ShiftLeft") press += "Shift+";
    if (c.held & kAlt) press += "Alt+";
    press += c.code;
    std::string typed = "null";
    if (c.want != playden::keys::kNone) {
      // The browser's cases type ASCII, where the PC's character is the code point.
      typed = c.text ? "{\"code\": 0, \"codePoint\": " + std::to_string(c.want) + "}"
                     : "{\"code\": " + std::to_string(c.want) + ", \"codePoint\": 0}";
    }
    if (out.size() > 2) out += ",\n";
    out += "  {\"press\": \"" + press + "\", \"key\": \"" + c.key + "\", \"typed\": " + typed + "}";
  }
  std::cout << out << "\n]\n";
  return 0;
}
