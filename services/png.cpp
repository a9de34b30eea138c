/*
 * Turns 0xRRGGBB or 0xAARRGGBB pixel arrays into PNG bytes, and PNG bytes back into pixels, with
 * zlib doing the deflate and the checksums. Encoding lays out rows, each led by filter byte 0,
 * then assemble wraps them as signature, IHDR, an optional PLTE, one IDAT and IEND. Decoding walks
 * the chunks checking each CRC, gathers the palette and IDAT data, inflates into a buffer sized
 * exactly for the declared image, undoes the row filters and unpacks the pixels. Both directions
 * refuse sides beyond kMaxSide or totals beyond kMaxPixels.
 */
#include "services/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace playden {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Far beyond any screen, small enough that a damaged header cannot ask for gigabytes.
constexpr int64_t kMaxPixels = int64_t{1} << 24;
// 16384 a side; a square image reaches kMaxPixels, 16777216, at 4096 a side.
constexpr int kMaxSide = 1 << 14;

enum ColourType : uint8_t { kRgb = 2, kPalette = 3, kRgba = 6 };

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

uint32_t get32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The CRC covers type and data but not the length, hence body marking where the type begins.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  const std::size_t body = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(png, static_cast<uint32_t>(crc32(0, png.data() + body, static_cast<uInt>(png.size() - body))));
}

// Paeth predictor: whichever of left, above and upper-left is nearest to a + b - c, ties going to
// left then above. For a=10, b=20, c=15, p=15 and the distances are 5, 5, 0, so c.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; `raw` holds each row's filter byte and its bytes.
bool unfilter(std::vector<uint8_t>& raw, int height, std::size_t row_bytes, std::size_t pixel_bytes,
              std::string& error) {
  const std::size_t stride = row_bytes + 1;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &raw[static_cast<std::size_t>(y) * stride + 1];
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    const uint8_t filter = row[-1];
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // Neighbours are one whole pixel back (pixel_bytes), not one byte; beyond the left edge or
      // above the first row they count as 0.
      const int a = i >= pixel_bytes ? row[i - pixel_bytes] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = up != nullptr && i >= pixel_bytes ? up[i - pixel_bytes] : 0;
      int predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        // Average of left and above, rounded down; int operands keep the sum from wrapping at 255.
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default:
          error = "row " + std::to_string(y) + " has the unknown filter type " + std::to_string(filter);
          return false;
      }
      // Wraps modulo 256, undoing the encoder's subtraction; rows go top down, so up is already
      // unfiltered.
      row[i] = static_cast<uint8_t>(row[i] + predicted);
    }
  }
  return true;
}

// out must be sized to exactly the expected byte count: the one Z_FINISH call succeeds only if the
// stream ends and fills it exactly.
bool inflateAll(const std::vector<uint8_t>& compressed, std::vector<uint8_t>& out, std::string& error) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "zlib could not start";
    return false;
  }
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  const std::size_t produced = z.total_out;
  const bool input_left = z.avail_in > 0;
  const std::string message = z.msg != nullptr ? z.msg : zError(status);
  inflateEnd(&z);
  if (status == Z_STREAM_END && produced == out.size()) return true;
  const std::string sizes = " (" + std::to_string(produced) + " of " + std::to_string(out.size()) + " bytes)";
  if (status == Z_STREAM_END) {
    error = "the image data is shorter than the image" + sizes;
  } else if (status == Z_BUF_ERROR && !input_left) {
    error = "the image data ends early" + sizes;
  } else if (status == Z_BUF_ERROR) {
    error = "the image data is longer than the image";
  } else {
    error = "the image data does not inflate: " + message;
  }
  return false;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& png) {
  // The encoders return empty on failure; no file is created then.
  if (png.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose is checked because buffered bytes may fail only when flushed on close.
  return std::fclose(f) == 0 && ok;
}

// Sides 1..kMaxSide, a total within kMaxPixels in 64-bit arithmetic, and exactly width x height
// pixels given.
bool sizeFits(int width, int height, std::size_t pixels) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         static_cast<int64_t>(width) * height <= kMaxPixels &&
         pixels == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The file around rows already laid out (each with its filter byte): signature, header, palette,
// the deflated rows.
std::vector<uint8_t> assemble(int width, int height, int bits, uint8_t colour_type, const std::vector<uint8_t>& plte,
                              const std::vector<uint8_t>& raw) {
  // compressBound is zlib's worst case, so compress2 has room; z is then cut to the real size. A
  // failure returns empty, which writeBytes refuses.
  std::vector<uint8_t> z(compressBound(static_cast<uLong>(raw.size())));
  uLongf z_size = static_cast<uLongf>(z.size());
  if (compress2(z.data(), &z_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
  z.resize(z_size);

  std::vector<uint8_t> png(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  // Then the compression, filter and interlace methods, all 0.
  header.insert(header.end(), {static_cast<uint8_t>(bits), colour_type, 0, 0, 0});
  chunk(png, "IHDR", header);
  if (!plte.empty()) chunk(png, "PLTE", plte);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint32_t>& rgb) {
  if (!sizeFits(width, height, rgb.size())) return {};
  // A screen shows at most 16 colours: a palette of 1, 2 or 4 bits a pixel keeps the file small.
  std::map<uint32_t, uint8_t> index;
  for (uint32_t c : rgb) {
    // Collecting stops at 257 distinct colours, one past what a palette holds, which is enough to
    // choose RGB.
    if (index.size() > 256) break;
    index.emplace(c & 0xFFFFFF, 0);
  }
  const bool palette = index.size() <= 256;
  int bits = 8;
  std::vector<uint8_t> plte;
  if (palette) {
    // Fewest bits that index every colour: 2 colours take 1 bit, 3 or 4 take 2, 5 to 16 take 4, up
    // to 256 take 8; for RGB, 8 is the bits per channel.
    bits = index.size() <= 2 ? 1 : index.size() <= 4 ? 2 : index.size() <= 16 ? 4 : 8;
    uint8_t next = 0;
    // The map iterates in ascending colour order, so the same colour set always yields the same
    // palette.
    for (auto& [colour, number] : index) {
      number = next++;
      plte.insert(plte.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                               static_cast<uint8_t>(colour)});
    }
  }
  // For example, 5 pixels at 2 bits take (10 + 7) / 8 = 2 bytes; RGB takes 3 bytes a pixel.
  const std::size_t row_bytes = palette ? (static_cast<std::size_t>(width) * bits + 7) / 8 : width * std::size_t{3};
  std::vector<uint8_t> raw((row_bytes + 1) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &raw[static_cast<std::size_t>(y) * (row_bytes + 1) + 1];  // filter byte 0: none
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgb[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
      if (palette) {
        const int bit = x * bits;
        // Leftmost pixel in the high bits, ORed into a zero-filled row: at 2 bits, x = 1 starts at
        // bit 2 and shifts by 8 - 2 - 2 = 4.
        row[bit / 8] |= static_cast<uint8_t>(index[c] << (8 - bits - bit % 8));
      } else {
        row[3 * x] = static_cast<uint8_t>(c >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(c);
      }
    }
  }
  return assemble(width, height, bits, palette ? kPalette : kRgb, plte, raw);
}

std::vector<uint8_t> encodePngWithAlpha(int width, int height, const std::vector<uint32_t>& argb) {
  if (!sizeFits(width, height, argb.size())) return {};
  const std::size_t row_bytes = width * std::size_t{4};
  std::vector<uint8_t> raw((row_bytes + 1) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &raw[static_cast<std::size_t>(y) * (row_bytes + 1) + 1];  // filter byte 0: none
    for (int x = 0; x < width; ++x) {
      const uint32_t c = argb[static_cast<std::size_t>(y) * width + x];
      row[4 * x] = static_cast<uint8_t>(c >> 16);
      row[4 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[4 * x + 2] = static_cast<uint8_t>(c);
      // Alpha, taken from the top byte, goes last, in PNG's RGBA order.
      row[4 * x + 3] = static_cast<uint8_t>(c >> 24);
    }
  }
  return assemble(width, height, 8, kRgba, {}, raw);
}

bool writePngWithAlpha(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
  return writeBytes(path, encodePngWithAlpha(width, height, argb));
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
  return writeBytes(path, encodePng(width, height, rgb));
}

bool decodePng(const std::vector<uint8_t>& bytes, PngImage& image, std::string& error) {
  // Cleared here and again by fail, so image is empty whenever false comes back.
  image = {};
  auto fail = [&](std::string why) {
    error = std::move(why);
    image = {};
    return false;
  };
  if (bytes.size() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    return fail("not a PNG file (no PNG signature)");
  }
  int width = 0, height = 0, bits = 0, colour_type = 0;
  bool header_seen = false, end_seen = false;
  std::vector<uint32_t> palette;
  std::vector<uint8_t> compressed;
  std::size_t at = 8;
  // Runs until IEND; chunks with a lower-case first letter match no branch and are skipped.
  while (!end_seen) {
    // A chunk needs 12 bytes beyond its data; at never passes bytes.size(), so these subtractions
    // cannot wrap.
    if (bytes.size() - at < 12) return fail("the file ends in the middle of a chunk");
    const uint32_t length = get32(&bytes[at]);
    if (length > bytes.size() - at - 12) return fail("the file ends in the middle of a chunk");
    const uint8_t* type_and_data = &bytes[at + 4];
    const std::string type(reinterpret_cast<const char*>(type_and_data), 4);
    const uint8_t* data = type_and_data + 4;
    const uint32_t crc = get32(data + length);
    if (static_cast<uint32_t>(crc32(0, type_and_data, length + 4)) != crc) {
      return fail("chunk " + type + " is damaged (its checksum does not match)");
    }
    at += 12 + std::size_t{length};
    // Every later chunk relies on the format that IHDR sets.
    if (!header_seen && type != "IHDR") return fail("the file does not start with an IHDR chunk");
    if (type == "IHDR") {
      if (header_seen) return fail("the file has two IHDR chunks");
      if (length != 13) return fail("the IHDR chunk has the wrong length");
      header_seen = true;
      const uint32_t w = get32(data), h = get32(data + 4);
      bits = data[8];
      colour_type = data[9];
      // The product is taken in 64 bits; these limits bound the buffer allocated below.
      if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide) ||
          int64_t{w} * h > kMaxPixels) {
        return fail("the image size " + std::to_string(w) + " x " + std::to_string(h) + " is not read");
      }
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      const bool supported = ((colour_type == kRgb || colour_type == kRgba) && bits == 8) ||
                             (colour_type == kPalette && (bits == 1 || bits == 2 || bits == 4 || bits == 8));
      if (!supported) {
        return fail("colour type " + std::to_string(colour_type) + " at " + std::to_string(bits) +
                    " bits is not read (only 8-bit RGB or RGBA, or a palette)");
      }
      if (data[10] != 0 || data[11] != 0) return fail("unknown compression or filter method");
      if (data[12] != 0) return fail("interlaced images are not read");
    } else if (type == "PLTE") {
      if (length % 3 != 0 || length == 0 || length > 3 * 256) return fail("the palette has the wrong length");
      for (uint32_t i = 0; i < length; i += 3) {
        palette.push_back((uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2]);
      }
    } else if (type == "IDAT") {
      // Several IDATs form one zlib stream, so their data is joined before inflating.
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      end_seen = true;
    } else if (type[0] >= 'A' && type[0] <= 'Z') {
      // An upper-case first letter marks a chunk the image cannot be shown without.
      return fail("chunk " + type + " is not understood");
    }
  }
  // IEND can arrive with no IDAT, or a palette image with no PLTE; both are refused.
  if (compressed.empty()) return fail("the file has no image data");
  if (colour_type == kPalette && palette.empty()) return fail("the palette image has no palette");

  const std::size_t channels = colour_type == kRgb ? 3 : colour_type == kRgba ? 4 : 1;
  // A 3-pixel row at 1 bit takes 1 byte; an RGBA row of width w takes 4w.
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * channels * bits + 7) / 8;
  // The filter distance is one pixel rounded up to a byte: 4 for RGBA, 3 for RGB, 1 at any palette
  // depth.
  const std::size_t pixel_bytes = std::max<std::size_t>(1, channels * bits / 8);
  // One filter byte plus row_bytes for each row; inflateAll fails on data any longer or shorter.
  std::vector<uint8_t> raw((row_bytes + 1) * static_cast<std::size_t>(height));
  if (!inflateAll(compressed, raw, error)) return fail(error);
  if (!unfilter(raw, height, row_bytes, pixel_bytes, error)) return fail(error);

  std::vector<uint32_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &raw[static_cast<std::size_t>(y) * (row_bytes + 1) + 1];
    for (int x = 0; x < width; ++x) {
      uint32_t& out = rgb[static_cast<std::size_t>(y) * width + x];
      if (colour_type == kPalette) {
        const int bit = x * bits;
        const unsigned number = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A 4-bit pixel can name 15 while the palette is shorter; such a pixel is refused.
        if (number >= palette.size()) {
          return fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") uses colour " +
                      std::to_string(number) + ", beyond the palette's " + std::to_string(palette.size()));
        }
        out = palette[number];
      } else {
        const uint8_t* p = row + static_cast<std::size_t>(x) * channels;
        // For RGBA the fourth byte, alpha, is skipped.
        out = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      }
    }
  }
  image.width = width;
  image.height = height;
  image.rgb = std::move(rgb);
  error.clear();
  return true;
}

bool readPng(const std::string& path, PngImage& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    image = {};
    error = path + ": cannot be opened";
    return false;
  }
  // Reads the whole file into memory for decodePng.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!decodePng(bytes, image, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace playden
