// PNG files: what the writer stores reads back exactly; files laid out the ways image tools lay
// them out (every row filter, RGBA, palettes of every depth, split image data) read correctly;
// damaged or unsupported files are refused with a reason.
#include "services/png.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace playden {
namespace {

using Bytes = std::vector<uint8_t>;

// --- Building PNG files by hand, as other encoders write them --------------------------------

struct Chunk {
  // A four-letter chunk type such as IHDR; pngOf writes it just before the data, and the CRC
  // covers both.
  std::string type;
  Bytes data;
};

// Appends v most significant byte first, the order PNG uses for every length, size and CRC:
// 0x01020304 becomes 01 02 03 04.
void put32(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Writes the standard signature, then each chunk as length, type, data and a zlib crc32. The
// caller supplies IHDR and IEND itself, so chunks can be left out, repeated or misordered to build
// the files the refusal test needs.
Bytes pngOf(const std::vector<Chunk>& chunks) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Chunk& c : chunks) {
    put32(png, static_cast<uint32_t>(c.data.size()));
    // The CRC covers the type and the data but not the length, so type and data are gathered in
    // one buffer first.
    Bytes body(c.type.begin(), c.type.end());
    body.insert(body.end(), c.data.begin(), c.data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  }
  return png;
}

// IHDR data is width, height, bits per sample, colour type, compression method 0, filter method 0
// and the interlace flag: 13 bytes in all.
Chunk header(uint32_t width, uint32_t height, uint8_t bits, uint8_t colour_type, uint8_t interlace = 0) {
  Bytes data;
  put32(data, width);
  put32(data, height);
  data.insert(data.end(), {bits, colour_type, 0, 0, interlace});
  return {"IHDR", data};
}

// Compresses raw into a zlib stream at level 6. compressBound sizes the buffer for any input, and
// the vector is then cut to the length compress2 reports.
Bytes deflated(const Bytes& raw) {
  Bytes z(compressBound(static_cast<uLong>(raw.size())));
  uLongf size = static_cast<uLongf>(z.size());
  EXPECT_EQ(compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6), Z_OK);
  z.resize(size);
  return z;
}

// Paeth predictor: it returns whichever of left a, above b and upper-left c lies closest to a + b
// - c, preferring a, then b, on ties. For a=10, b=20, c=15, p is 15 and the distances are 5, 5 and
// 0, so it returns c.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Rows of unfiltered bytes, each filtered with `filter` (0 to 4) and prefixed with its type.
Bytes filtered(const std::vector<Bytes>& rows, std::size_t pixel_bytes, uint8_t filter) {
  Bytes out;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    out.push_back(filter);
    const Bytes& row = rows[y];
    for (std::size_t i = 0; i < row.size(); ++i) {
      // a, b and c are the unfiltered bytes one pixel to the left, directly above and above-left.
      // Each is zero off the first pixel of a row or on the first row, as the PNG filters define
      // them.
      const int a = i >= pixel_bytes ? row[i - pixel_bytes] : 0;
      const int b = y > 0 ? rows[y - 1][i] : 0;
      const int c = y > 0 && i >= pixel_bytes ? rows[y - 1][i - pixel_bytes] : 0;
      const int predicted = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? paeth(a, b, c)
                                          : 0;
      // The cast stores the difference modulo 256; a reader adds the same prediction back. A
      // filter number above 4 still gets written as the row's type, with a prediction of 0.
      out.push_back(static_cast<uint8_t>(row[i] - predicted));
    }
  }
  return out;
}

// A small picture with many colours and gradients, so every filter predicts something.
constexpr int kW = 7, kH = 5;
// Returns 0xRRGGBB with each channel masked to a byte; sample(0, 0) has red 0, green 3 and blue
// 200, which is 0x0003C8.
uint32_t sample(int x, int y) {
  return static_cast<uint32_t>(((x * 37 + y * 11) & 0xff) << 16 | ((x * y * 29 + 3) & 0xff) << 8 |
                               ((200 - 9 * x - 31 * y) & 0xff));
}
// Row-major, so pixel (x, y) sits at index y * kW + x, the order the tests compare PngImage::rgb
// in.
std::vector<uint32_t> samplePixels() {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) rgb.push_back(sample(x, y));
  }
  return rgb;
}

// The sample as RGB or RGBA rows (alpha varies: it must not leak into the colour).
std::vector<Bytes> directRows(bool alpha) {
  std::vector<Bytes> rows;
  for (int y = 0; y < kH; ++y) {
    Bytes row;
    for (int x = 0; x < kW; ++x) {
      const uint32_t c = sample(x, y);
      // Splits the 0xRRGGBB sample into its red, green and blue bytes, highest byte first.
      row.insert(row.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
      // Alpha changes from pixel to pixel. The decoded colours are still compared with
      // samplePixels, so any alpha mixed into them would fail the test.
      if (alpha) row.push_back(static_cast<uint8_t>(x * 40 + y));
    }
    rows.push_back(row);
  }
  return rows;
}

// A palette of `colours` entries and rows of `bits`-bit indices; pixel (x, y) is colour
// (x + 2y) mod colours.
Bytes paletteOf(int colours) {
  // Each PLTE entry is three bytes, red, green and blue. The casts keep only the low byte of i * 7
  // and i * 3 + 1.
  Bytes plte;
  for (int i = 0; i < colours; ++i) {
    plte.insert(plte.end(),
                {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3 + 1)});
  }
  return plte;
}
// The expected decoded colour of palette entry i, built to match the bytes that paletteOf stores.
uint32_t paletteColour(int i) {
  return static_cast<uint32_t>((i * 7) & 0xff) << 16 | static_cast<uint32_t>(255 - i) << 8 |
         static_cast<uint32_t>(i * 3 + 1);
}
std::vector<Bytes> indexRows(int bits, int colours) {
  std::vector<Bytes> rows;
  for (int y = 0; y < kH; ++y) {
    // A row takes whole bytes: 7 pixels at 2 bits are 14 bits, rounded up to 2 bytes.
    Bytes row((kW * bits + 7) / 8, 0);
    for (int x = 0; x < kW; ++x) {
      const int bit = x * bits;
      // Indices are packed with the leftmost pixel in the high bits. At 2 bits, pixel 1 starts at
      // bit 2 and is shifted left by 8 - 2 - 2 = 4.
      row[bit / 8] |= static_cast<uint8_t>(((x + 2 * y) % colours) << (8 - bits - bit % 8));
    }
    rows.push_back(row);
  }
  return rows;
}

// Records a test failure if decodePng refuses the file or leaves error text, but still returns
// whatever it filled in, so later checks can report their own failures.
PngImage decoded(const Bytes& png) {
  PngImage image;
  std::string error;
  EXPECT_TRUE(decodePng(png, image, error)) << error;
  EXPECT_EQ(error, "");
  return image;
}

// --- Writing ---------------------------------------------------------------------------------

TEST(Png, WrittenPixelsReadBackExactlyWhateverTheNumberOfColours) {
  const struct {
    const char* name;
    int width, height;
    std::function<uint32_t(int, int)> colour;
  } cases[] = {
      {"one pixel", 1, 1, [](int, int) { return 0xAA5500u; }},
      {"two colours, odd width", 3, 2, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; }},
      {"four colours, a graphics screen", 320, 200, [](int x, int y) { return 0x0000AAu * ((x / 7 + y / 3) % 4); }},
      {"16 colours, a text screen", 640, 200, [](int x, int y) { return 0x111111u * ((x ^ y) % 16); }},
      {"200 colours", 17, 13, [](int x, int y) { return 0x010203u * ((x * 13 + y) % 200); }},
      {"thousands of colours", 9, 400, [](int x, int y) { return static_cast<uint32_t>(x * 1000 + y * 37); }},
  };
  // The cases run from one colour to thousands and from 1 by 1 to 640 by 200. Whatever form the
  // writer stores for each, every pixel must come back unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> rgb;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) rgb.push_back(c.colour(x, y));
    }
    const PngImage image = decoded(encodePng(c.width, c.height, rgb));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_TRUE(image.rgb == rgb);
  }
}

TEST(Png, PixelsWithAlphaAreStoredAsRgbaAndReadBackWithoutIt) {
  std::vector<uint32_t> argb;
  for (int i = 0; i < 5 * 3; ++i)
    argb.push_back((i % 2 ? 0xFF000000u : 0x00000000u) | static_cast<uint32_t>(i * 0x010305));
  const std::vector<uint8_t> png = encodePngWithAlpha(5, 3, argb);
  ASSERT_GT(png.size(), 33u);
  // The 8 signature bytes, IHDR's 4-byte length and 4-byte type, and the 8 bytes of width and
  // height put the bit depth at offset 24 and the colour type at 25.
  EXPECT_EQ(png[24], 8);  // bits per channel
  EXPECT_EQ(png[25], 6);  // RGBA
  const PngImage image = decoded(png);
  ASSERT_EQ(image.rgb.size(), argb.size());
  // Only the top byte of argb carries alpha, alternately 0x00 and 0xFF, so the low 24 bits are the
  // expected colour.
  for (std::size_t i = 0; i < argb.size(); ++i) EXPECT_EQ(image.rgb[i], argb[i] & 0xFFFFFF) << i;
}

TEST(Png, AScreenOfOneColourIsDeflatedToAFewHundredBytes) {
  // Raw RGB for 640 by 200 is 384,000 bytes before filter bytes, so anything under 400 bytes shows
  // that the rows were compressed.
  EXPECT_LT(encodePng(640, 200, std::vector<uint32_t>(640 * 200, 0x0000AA)).size(), 400u);
}

TEST(Png, WriterRefusesPixelsThatDoNotFitTheSizeAndFoldersThatDoNotExist) {
  // Three pixels for a 2 by 2 image, a zero size and a negative size each give an empty vector
  // rather than a file.
  EXPECT_TRUE(encodePng(2, 2, {1, 2, 3}).empty());
  EXPECT_TRUE(encodePng(0, 0, {}).empty());
  EXPECT_TRUE(encodePng(-1, -1, {1}).empty());
  // writePng reports false when the file cannot be created.
  EXPECT_FALSE(writePng("/nonexistent-folder/x.png", 1, 1, {0}));
}

TEST(Png, FileWrittenIsReadBackFromDisk) {
  // The process id in the name keeps test runs in separate processes from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("png-test-" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(writePng(path, kW, kH, samplePixels()));
  PngImage image;
  std::string error;
  EXPECT_TRUE(readPng(path, image, error)) << error;
  EXPECT_TRUE(image.rgb == samplePixels());
  std::remove(path.c_str());

  // Once the file is removed, reading it again fails, and the message starts with the path.
  EXPECT_FALSE(readPng(path, image, error));
  EXPECT_EQ(error, path + ": cannot be opened");
}

// --- Reading what other encoders write ------------------------------------------------------

TEST(Png, ReadsEveryRowFilterInRgbAndRgba) {
  for (bool alpha : {false, true}) {
    for (uint8_t filter = 0; filter <= 4; ++filter) {
      SCOPED_TRACE(std::string(alpha ? "RGBA" : "RGB") + ", filter " + std::to_string(filter));
      // The filter's left offset is one whole pixel: 4 bytes with alpha, 3 without.
      const Bytes raw = filtered(directRows(alpha), alpha ? 4 : 3, filter);
      // Colour type 6 is RGBA and 2 is RGB, both at 8 bits a channel.
      const PngImage image = decoded(pngOf({header(kW, kH, 8, alpha ? 6 : 2), {"IDAT", deflated(raw)}, {"IEND", {}}}));
      EXPECT_EQ(image.width, kW);
      EXPECT_EQ(image.height, kH);
      EXPECT_TRUE(image.rgb == samplePixels());
    }
  }
}

TEST(Png, ReadsPalettesOfEveryDepthWithTheirOptionalChunks) {
  const struct {
    uint8_t bits;
    int colours;
    uint8_t filter;
  } cases[] = {{1, 2, 0}, {2, 4, 1}, {2, 3, 4}, {4, 16, 2}, {4, 11, 3}, {8, 256, 4}, {8, 9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.colours) + " colours");
    const Bytes raw = filtered(indexRows(c.bits, c.colours), 1, c.filter);
    // The compressed stream is cut in the middle across two IDAT chunks, so the reader has to join
    // their data before inflating it.
    const Bytes z = deflated(raw);
    // Transparency, a gamma chunk and the image data split in two, as tools write them.
    const Bytes png = pngOf({header(kW, kH, c.bits, 3),
                             {"gAMA", {0, 0, 0xb1, 0x8f}},
                             {"PLTE", paletteOf(c.colours)},
                             {"tRNS", {0}},
                             {"IDAT", Bytes(z.begin(), z.begin() + static_cast<long>(z.size() / 2))},
                             {"IDAT", Bytes(z.begin() + static_cast<long>(z.size() / 2), z.end())},
                             {"tEXt", {'a', 0, 'b'}},
                             {"IEND", {}}});
    const PngImage image = decoded(png);
    ASSERT_EQ(image.rgb.size(), static_cast<std::size_t>(kW * kH));
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // Colour (x + 2y) mod colours is the index indexRows packed for that pixel.
        EXPECT_EQ(image.rgb[static_cast<std::size_t>(y * kW + x)], paletteColour((x + 2 * y) % c.colours))
            << x << "," << y;
      }
    }
  }
}

// --- Refusing --------------------------------------------------------------------------------

TEST(Png, DamagedOrUnsupportedFilesAreRefusedWithTheirReason) {
  // Each damaged case below changes one thing in this good RGB file or in a file built the same
  // way.
  const Bytes rgb_data = deflated(filtered(directRows(false), 3, 0));
  const Chunk rgb_header = header(kW, kH, 8, 2);
  const Bytes good = pngOf({rgb_header, {"IDAT", rgb_data}, {"IEND", {}}});
  // Takes png by value, so each case changes its own copy and good stays intact.
  auto withByte = [](Bytes png, std::size_t at, uint8_t value) {
    png[at] = value;
    return png;
  };
  // Only the 21 unfiltered bytes of one row, with no filter byte: deflated, this is far less data
  // than five rows need.
  Bytes short_rows = directRows(false)[0];
  // In good, the signature takes 8 bytes and IHDR 25 (length, type, 13 data bytes, CRC). IDAT's
  // length therefore starts at 33 and its data at 41, so byte 45 falls inside the compressed data
  // and flipping it breaks the CRC. The last 12 bytes are the whole empty IEND chunk.
  const struct {
    const char* name;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"empty", {}, "not a PNG file"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG file"},
      {"signature only", Bytes(good.begin(), good.begin() + 8), "ends in the middle of a chunk"},
      {"cut in the image data", Bytes(good.begin(), good.begin() + 45), "ends in the middle of a chunk"},
      {"no end chunk", Bytes(good.begin(), good.end() - 12), "ends in the middle of a chunk"},
      {"damaged byte", withByte(good, 45, static_cast<uint8_t>(good[45] ^ 1)), "IDAT is damaged"},
      {"huge chunk length", withByte(good, 33, 0x7f), "ends in the middle of a chunk"},
      {"image data first", pngOf({{"IDAT", rgb_data}, rgb_header, {"IEND", {}}}), "does not start with an IHDR"},
      {"two headers", pngOf({rgb_header, rgb_header, {"IDAT", rgb_data}, {"IEND", {}}}), "two IHDR"},
      {"16-bit", pngOf({header(kW, kH, 16, 2), {"IDAT", rgb_data}, {"IEND", {}}}), "colour type 2 at 16 bits"},
      {"grey", pngOf({header(kW, kH, 8, 0), {"IDAT", rgb_data}, {"IEND", {}}}), "colour type 0 at 8 bits"},
      {"palette at 3 bits", pngOf({header(kW, kH, 3, 3), {"IDAT", rgb_data}, {"IEND", {}}}), "colour type 3 at 3 bits"},
      {"interlaced", pngOf({header(kW, kH, 8, 2, 1), {"IDAT", rgb_data}, {"IEND", {}}}), "interlaced"},
      {"no width", pngOf({header(0, kH, 8, 2), {"IDAT", rgb_data}, {"IEND", {}}}), "size 0 x 5"},
      {"gigapixels", pngOf({header(100000, 100000, 8, 2), {"IDAT", rgb_data}, {"IEND", {}}}), "size 100000 x 100000"},
      {"no image data", pngOf({rgb_header, {"IEND", {}}}), "no image data"},
      {"data not deflated", pngOf({rgb_header, {"IDAT", Bytes(40, 0x55)}, {"IEND", {}}}), "does not inflate"},
      {"data too short", pngOf({rgb_header, {"IDAT", deflated(short_rows)}, {"IEND", {}}}), "shorter than the image"},
      {"data cut short", pngOf({rgb_header, {"IDAT", Bytes(rgb_data.begin(), rgb_data.end() - 8)}, {"IEND", {}}}),
       "ends early"},
      {"data too long", pngOf({header(kW, kH - 1, 8, 2), {"IDAT", rgb_data}, {"IEND", {}}}), "longer than the image"},
      {"unknown filter", pngOf({rgb_header, {"IDAT", deflated(filtered(directRows(false), 3, 5))}, {"IEND", {}}}),
       "unknown filter type 5"},
      {"unknown critical chunk", pngOf({rgb_header, {"ABCD", {}}, {"IDAT", rgb_data}, {"IEND", {}}}),
       "chunk ABCD is not understood"},
      {"palette image without palette",
       pngOf({header(kW, kH, 8, 3), {"IDAT", deflated(filtered(indexRows(8, 4), 1, 0))}, {"IEND", {}}}), "no palette"},
      {"index beyond the palette",
       pngOf({header(kW, kH, 8, 3),
              {"PLTE", paletteOf(3)},
              {"IDAT", deflated(filtered(indexRows(8, 4), 1, 0))},
              {"IEND", {}}}),
       "uses colour 3, beyond the palette's 3"},
      {"palette of odd length", pngOf({header(kW, kH, 8, 3), {"PLTE", {1, 2}}, {"IEND", {}}}), "palette has the wrong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PngImage image;
    // width is set to 99 beforehand, so the checks below show that a refused file resets the image
    // and does not just leave it untouched.
    image.width = 99;
    std::string error;
    EXPECT_FALSE(decodePng(c.file, image, error));
    // The reason is matched as a substring, so the full message may hold more, such as the numbers
    // it names.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.rgb.empty());
  }
  // The good file the damaged ones came from reads.
  EXPECT_TRUE(decoded(good).rgb == samplePixels());
}

}  // namespace
}  // namespace playden
