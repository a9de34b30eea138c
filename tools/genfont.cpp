// Build-time converter: the PC's 8x8 character set from two console fonts in PC code-page order.
// The first font gives codes 0-127 and the box-drawing and shade block 176-223; the second gives
// the accented letters and symbols 128-175 and 224-255.
// usage: genfont BASE.psf ACCENTS.psf OUT.cpp
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {
std::vector<unsigned char> readPsf8x8(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // PSF version 1: magic 36 04, mode, character height; 256 glyphs follow the 4-byte header.
  if (bytes.size() < 4 + 256 * 8 || bytes[0] != 0x36 || bytes[1] != 0x04 || bytes[3] != 8) {
    std::cerr << "genfont: " << path << " is not an 8x8 PSF1 font\n";
    std::exit(1);
  }
  return std::vector<unsigned char>(bytes.begin() + 4, bytes.begin() + 4 + 256 * 8);
}
bool fromAccents(int code) { return (code >= 128 && code <= 175) || code >= 224; }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: genfont BASE.psf ACCENTS.psf OUT.cpp\n";
    return 2;
  }
  const auto base = readPsf8x8(argv[1]);
  const auto accents = readPsf8x8(argv[2]);
  std::ofstream out(argv[3]);
  out << "// Generated at build time from the system's console fonts. Do not edit.\n"
         "#include <cstdint>\n\nnamespace playden {\n\nextern const uint8_t kPcFont8x8[256][8];\n"
         "const uint8_t kPcFont8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    const auto& font = fromAccents(code) ? accents : base;
    out << "    {";
    for (int row = 0; row < 8; ++row) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "0x%02X", font[code * 8 + row]);
      out << buf << (row < 7 ? ", " : "");
    }
    out << "},\n";
  }
  out << "};\n\n}  // namespace playden\n";
  return out.good() ? 0 : 1;
}
