// The word-list editors load a word file as a TextFileLayout and save it with withItems(): every
// item they did not change keeps its bytes. Whatever bytes a user's file holds, the layout must
// give the games' own items, write the file back unchanged when nothing changed, and take a
// changed item without disturbing any other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/invariant.h"
#include "services/text_file.h"

using playden::TextFile;
using playden::TextFileLayout;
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
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> loaded = itemsOf(bytes);
  const TextFileLayout layout = TextFileLayout::fromBytes(bytes);
  std::vector<std::string> texts;
  for (const auto& item : layout.items()) texts.push_back(item.text);
  check(texts == loaded, "the layout's items are the games' items",
        [&] { return std::to_string(loaded.size()) + " items read, " + std::to_string(texts.size()) + " laid out"; });
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    check(TextFile::canEncode(loaded[i]), "every item the reader gives can be written",
          [&] { return "item " + std::to_string(i + 1) + " is " + quoted(loaded[i]); });
  }
  check(layout.withItems(texts) == bytes, "a file saved unchanged is the same bytes");

  // A word typed over the first item, and one added after the last.
  std::vector<std::string> changed = texts;
  if (changed.empty()) changed.emplace_back();
  changed[0] = "owl";
  changed.push_back("bear");
  const std::string saved = layout.withItems(changed);
  if (layout.utf8()) check(!saved.empty(), "a UTF-8 file takes a plain word anywhere");
  if (!saved.empty()) {
    check(itemsOf(saved) == changed, "the saved file reads back as the items given");
    const std::size_t ctrl_z = bytes.find('\x1a');
    if (ctrl_z != std::string_view::npos && layout.utf8()) {
      check(saved.size() >= size - ctrl_z &&
                saved.compare(saved.size() - (size - ctrl_z), std::string::npos, bytes.substr(ctrl_z)) == 0,
            "what follows a Ctrl-Z is kept as it was");
    }
  }
  return 0;
}
