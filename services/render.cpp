#include "services/render.h"

#include <array>
#include <cstdio>

#include "services/charset.h"

namespace playden {

uint32_t cgaColour(int number) {
  static constexpr std::array<uint32_t, 16> kColours = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kColours[static_cast<unsigned>(number) & 15];
}

uint32_t pixelColour(int background, int palette, int colour) {
  // Palette 1 is cyan, magenta and white; palette 0 green, red and brown (bright forms).
  static constexpr uint32_t kPalettes[2][3] = {{0x55FF55, 0xFF5555, 0xFFFF55}, {0x55FFFF, 0xFF55FF, 0xFFFFFF}};
  if (colour == 0) return cgaColour(background % 16);
  return kPalettes[palette & 1][(colour - 1) % 3];
}

uint32_t graphicsColour(const Console& console, int colour) {
  return pixelColour(console.gfx_background, console.gfx_palette, colour);
}

void renderConsole(const Console& console, Frame& frame) {
  frame.height = kScreenHeight;
  if (console.mode == VideoMode::Graphics) {
    frame.width = kScreenWidth;
    frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
    const uint32_t colours[4] = {graphicsColour(console, 0), graphicsColour(console, 1),
                                 graphicsColour(console, 2), graphicsColour(console, 3)};
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) frame.rgb[y * kScreenWidth + x] = colours[console.pixels[y][x] & 3];
    }
    frame.border = colours[0];
    return;
  }
  const int columns = textColumns(console);
  frame.width = columns * kCellSize;
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const Console::Cell cell = console.cells[row][col];
      const uint32_t fg = cgaColour(cell.attr & 0x0f);
      const uint32_t bg = cgaColour((cell.attr >> 4) & 0x0f);
      uint32_t* corner = &frame.rgb[static_cast<std::size_t>(row * kCellSize * frame.width + col * kCellSize)];
      drawGlyph(cell.ch, [&](int x, int y, bool on) { corner[y * frame.width + x] = on ? fg : bg; });
    }
  }
  frame.border = cgaColour(console.text_border);
}

Frame renderConsole(const Console& console) {
  Frame frame;
  renderConsole(console, frame);
  return frame;
}

namespace {
uint32_t crc32(const uint8_t* data, std::size_t n, uint32_t crc = 0) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  put32(png, crc32(body.data(), body.size()));
}
}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgb[static_cast<std::size_t>(y) * width + x];
      raw.push_back(static_cast<uint8_t>(c >> 16));
      raw.push_back(static_cast<uint8_t>(c >> 8));
      raw.push_back(static_cast<uint8_t>(c));
    }
  }
  // A zlib stream of stored blocks: larger than a compressed one, but needs no library.
  std::vector<uint8_t> z = {0x78, 0x01};
  for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    const bool last = pos + len >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(len));
    z.push_back(static_cast<uint8_t>(len >> 8));
    z.push_back(static_cast<uint8_t>(~len));
    z.push_back(static_cast<uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + len));
    pos += len;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace playden
