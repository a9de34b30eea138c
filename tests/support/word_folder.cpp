/*
 * Gives each WordFolder its own new folder under the system temporary directory, writes test files
 * into it, and deletes it with its contents on destruction; readFile reads a file back whole.
 */
#include "tests/support/word_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace playden::test_support {

WordFolder::WordFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "playden-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so the string holds the folder's actual name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
  path_ = pattern;
}

WordFolder::~WordFolder() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

void WordFolder::write(const std::string& name, const std::string& contents) const {
  // Binary mode keeps the bytes exactly as given, CR LF included.
  std::ofstream(path_ + "/" + name, std::ios::binary) << contents;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WordFolder::writeWords(const std::string& name, const std::vector<std::string>& words) const {
  std::string contents;
  for (const auto& word : words) contents += word + "\r\n";
  write(name, contents);
}

}  // namespace playden::test_support
