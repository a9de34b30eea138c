// Turns the console's video state into colours, as the colour graphics adapter showed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/console.h"
#include "services/layer_private.h"

namespace playden {

// 0xRRGGBB of one of the adapter's 16 colours.
uint32_t cgaColour(int number);
// 0xRRGGBB of pixel colour 0-3 on the graphics screen with this background colour and palette.
uint32_t pixelColour(int background, int palette, int colour);
// The same under the console's current background and palette.
uint32_t graphicsColour(const Console& console, int colour);

struct Frame {
  int width = 0;   // 320, or 640 for the 80-column text screen
  int height = 0;  // 200
  uint32_t border = 0;
  std::vector<uint32_t> rgb;
};

// The screen as the display showed it (text screens drawn with the 8x8 font).
Frame renderConsole(const Console& console);
void renderConsole(const Console& console, Frame& frame);

}  // namespace playden
