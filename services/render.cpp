/*
 * Turns the console's video state into a Frame of 0xRRGGBB pixels and a border colour.
 * renderConsole picks its path by the video mode: the graphics screen maps each two-bit pixel
 * through four colours taken from the background and palette, and text screens draw each cell's
 * character with the font, coloured by its attribute. The Frame-returning overload wraps the one
 * that fills a caller's Frame, whose vector can then be reused across frames.
 */
#include "services/render.h"

#include <array>

#include "services/charset.h"

namespace playden {

uint32_t cgaColour(int number) {
  static constexpr std::array<uint32_t, 16> kColours = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Masking keeps any number inside the table: 17 gives colour 1, and -1 gives 15.
  return kColours[static_cast<unsigned>(number) & 15];
}

uint32_t pixelColour(int background, int palette, int colour) {
  // Palette 1 is cyan, magenta and white; palette 0 green, red and brown (bright forms).
  static constexpr uint32_t kPalettes[2][3] = {{0x55FF55, 0xFF5555, 0xFFFF55}, {0x55FFFF, 0xFF55FF, 0xFFFFFF}};
  // Colour 0 shows the background; the modulo keeps a stored background of up to 255 within the 16
  // colours, so 18 shows colour 2.
  if (colour == 0) return cgaColour(background % 16);
  return kPalettes[palette & 1][(colour - 1) % 3];
}

uint32_t graphicsColour(const Console& console, int colour) {
  return pixelColour(videoLoad(console.gfx_background), videoLoad(console.gfx_palette), colour);
}

void renderConsole(const Console& console, Frame& frame) {
  frame.height = kScreenHeight;
  // The window's thread renders while the program draws: every read is a videoLoad.
  if (videoLoad(console.mode) == VideoMode::Graphics) {
    frame.width = kScreenWidth;
    frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
    // The four colours are taken once, so every pixel of one frame uses the same background and
    // palette; colour 0 also becomes the border.
    const uint32_t colours[4] = {graphicsColour(console, 0), graphicsColour(console, 1), graphicsColour(console, 2),
                                 graphicsColour(console, 3)};
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        frame.rgb[y * kScreenWidth + x] = colours[videoLoad(console.pixels[y][x]) & 3];
      }
    }
    frame.border = colours[0];
    return;
  }
  const int columns = textColumns(console);
  frame.width = columns * kCellSize;
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const Console::Cell cell = videoLoad(console.cells[row][col]);
      // The attribute's low nibble is the character's colour and its high nibble the cell's.
      const uint32_t fg = cgaColour(cell.attr & 0x0f);
      const uint32_t bg = cgaColour((cell.attr >> 4) & 0x0f);
      // This is the cell's top-left pixel; the glyph callback reaches the cell's lower rows by
      // stepping frame.width pixels at a time.
      uint32_t* corner = &frame.rgb[static_cast<std::size_t>(row * kCellSize * frame.width + col * kCellSize)];
      drawGlyph(cell.ch, [&](int x, int y, bool on) { corner[y * frame.width + x] = on ? fg : bg; });
    }
  }
  frame.border = cgaColour(videoLoad(console.text_border));
}

Frame renderConsole(const Console& console) {
  Frame frame;
  renderConsole(console, frame);
  return frame;
}

}  // namespace playden
