// The word-list editors load a word file with the games' reader and save it with TextFile::encode.
// Whatever bytes a user's file holds, every item the reader gives must come back the same from the
// saved file: the first 20 or 26 are what the game plays, and the rest are kept after them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/invariant.h"
#include "services/text_file.h"

using playden::TextFile;
using playden::fuzz::check;
using playden::fuzz::quoted;

namespace {
std::vector<std::string> itemsOf(std::string_view bytes) {
  TextFile file = TextFile::fromBytes(bytes);
  std::vector<std::string> items;
  while (file.hasMoreItems()) items.push_back(file.nextItem());
  return items;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string> loaded = itemsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    check(TextFile::canEncode(loaded[i]), "every item the reader gives can be written",
          [&] { return "item " + std::to_string(i + 1) + " is " + quoted(loaded[i]); });
  }
  const std::string saved = TextFile::encode(loaded);
  const std::vector<std::string> again = itemsOf(saved);
  check(again.size() == loaded.size(), "the saved file holds as many items as were loaded",
        [&] { return std::to_string(loaded.size()) + " loaded, " + std::to_string(again.size()) + " read back"; });
  for (std::size_t i = 0; i < loaded.size() && i < again.size(); ++i) {
    check(again[i] == loaded[i], "each item reads back the same",
          [&] { return "item " + std::to_string(i + 1) + ": " + quoted(loaded[i]) + " became " + quoted(again[i]); });
  }
  return 0;
}
