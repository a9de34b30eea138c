// A temporary folder for the files a program reads in a run (word files and the like), removed
// with everything in it when the test is done.
#pragma once

#include <string>
#include <vector>

namespace playden::test_support {

class WordFolder {
 public:
  WordFolder();
  ~WordFolder();
  WordFolder(const WordFolder&) = delete;
  WordFolder& operator=(const WordFolder&) = delete;

  void write(const std::string& name, const std::string& contents) const;
  // One word a line, each ended with CR LF as the PC's editors wrote them.
  void writeWords(const std::string& name, const std::vector<std::string>& words) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A file's bytes, "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace playden::test_support
