/*
 * Writes 16-bit mono PCM as a WAV file. The 44-byte header and the samples are built in memory in
 * little-endian order by put16 and put32, then written in a single call. The return value reflects
 * the stream's state after opening and writing.
 */
#include "services/wav.h"

#include <fstream>
#include <vector>

namespace playden {

namespace {
// Writes the low byte first, as the format's little-endian fields require.
void put16(std::vector<char>& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::vector<char>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void putTag(std::vector<char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

bool writeWav(const std::string& path, int sample_rate, std::span<const int16_t> samples) {
  constexpr uint32_t kChannels = 1, kBytesPerSample = 2;
  const auto data_bytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
  std::vector<char> out;
  out.reserve(44 + data_bytes);
  putTag(out, "RIFF");
  // The RIFF size counts everything after this field: the 36 remaining header bytes plus the data
  // bytes.
  put32(out, 36 + data_bytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);  // size of the format block
  put16(out, 1);   // PCM
  put16(out, kChannels);
  put32(out, static_cast<uint32_t>(sample_rate));
  // Bytes per second: at 44100 Hz mono 16-bit this is 88200.
  put32(out, static_cast<uint32_t>(sample_rate) * kChannels * kBytesPerSample);
  put16(out, kChannels * kBytesPerSample);
  put16(out, 16);  // bits per sample
  putTag(out, "data");
  put32(out, data_bytes);
  // The cast keeps each sample's two's-complement bits, so -1 is written as bytes ff ff.
  for (const int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // False if the file could not be opened or the write failed.
  return static_cast<bool>(file);
}

}  // namespace playden
