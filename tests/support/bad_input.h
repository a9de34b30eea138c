// Every bad input we know, as a table the word games share: the word files and the levels that
// the bad-input table of docs/behaviour.md lists. Each program's test runs them through the real
// program and checks what it shows for each kind of outcome.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/word_folder.h"

namespace playden::test_support {

enum class Outcome {
  Plays,     // the title, then the game
  Missing,   // the program's "Word File missing" message
  TooShort,  // "Error type  62": the file ran out of words
};

struct BadWordFile {
  const char* what;
  // Makes the file `name` (upper case, e.g. "TILE1.WRD") in the folder, for a program that reads
  // `words` words.
  std::function<void(const WordFolder& folder, const std::string& name, int words)> make;
  Outcome outcome;
};

// The table of bad word files. "No permission" plays when the tests run as root, who reads any
// file.
std::vector<BadWordFile> badWordFiles();

struct BadLevel {
  const char* tail;
  int level;       // the level played, or 0 when the program stops
  int error_code;  // the unhandled error when it stops
};

std::vector<BadLevel> badLevels();

}  // namespace playden::test_support
