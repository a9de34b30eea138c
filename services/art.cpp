/*
 * Turns text-art rows into a picture array. packArt checks the row count, each row's width and
 * each character, then packs pixels two bits each, four to a byte, the leftmost in the top bits.
 * It pairs those bytes little-endian into 16-bit words after a two-word header. loadArtFile reads
 * the rows from a file and names the file in any error.
 */
#include "services/art.h"

#include <fstream>

#include "services/picture.h"

namespace playden {

std::vector<int16_t> packArt(const std::vector<std::string>& rows, int width, int height, std::string& error) {
  if (static_cast<int>(rows.size()) != height) {
    error = "expected " + std::to_string(height) + " rows, found " + std::to_string(rows.size());
    return {};
  }
  // Two bits a pixel, rounded up to whole bytes, so each row starts on its own byte: a width of 5
  // takes (10 + 7) / 8 = 2 bytes.
  const int row_bytes = (width * 2 + 7) / 8;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(row_bytes) * height + 1, 0);
  for (int y = 0; y < height; ++y) {
    if (static_cast<int>(rows[y].size()) != width) {
      error = "row " + std::to_string(y + 1) + " is " + std::to_string(rows[y].size()) + " pixels wide, expected " +
              std::to_string(width);
      return {};
    }
    for (int x = 0; x < width; ++x) {
      int colour;
      switch (rows[y][x]) {
        case '.': colour = 0; break;
        case 'c': colour = 1; break;
        case 'm': colour = 2; break;
        case 'w': colour = 3; break;
        default:
          error = "row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1) + ": '" +
                  std::string(1, rows[y][x]) + "' is not one of . c m w";
          return {};
      }
      // Pixel x lands in byte x / 4, with the first of each four in bits 7-6: a 'w' (3) at x = 1
      // becomes 3 << 4 = 0x30.
      bytes[y * row_bytes + x / 4] |= static_cast<uint8_t>(colour << (6 - 2 * (x % 4)));
    }
  }
  std::vector<int16_t> picture(static_cast<std::size_t>(pictureWords(width, height)), 0);
  // Word 0 holds twice the width and word 1 the height; the packed pixel words follow them.
  picture[0] = static_cast<int16_t>(width * 2);
  picture[1] = static_cast<int16_t>(height);
  for (std::size_t i = 0; i + 2 < picture.size(); ++i) {
    picture[i + 2] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return picture;
}

std::vector<int16_t> loadArtFile(const std::string& path, int width, int height, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines anywhere in the file are dropped rather than counted as rows.
    if (!line.empty()) rows.push_back(line);
  }
  auto picture = packArt(rows, width, height, error);
  if (!error.empty()) error = path + ": " + error;
  return picture;
}

}  // namespace playden
