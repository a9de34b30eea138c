/*
 * Builds the shared tables of bad word files and bad level texts. Each word-file case writes its
 * file through a WordFolder for a program needing w words, and its outcome follows from the item
 * count. A case that puts one odd item before w - 1 plain words still gives w items and plays,
 * while w - 1 words or an early Ctrl-Z runs short. The level table pairs a typed tail with the
 * level played or the error that stops the program.
 */
#include "tests/support/bad_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace playden::test_support {

namespace {
// For example words(2) is "word0\nword1\n": the separator follows every word, the last included.
std::string words(int count, const std::string& separator = "\n") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "word";
    text += std::to_string(i);
    text += separator;
  }
  return text;
}

// Every byte but the end-of-file mark (Ctrl-Z), in a scrambled order.
std::string binary() {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) {
    // For example i = 7 gives 7 * 97 + 1 = 680, and 680 & 0xff = 168; Ctrl-Z is dropped so the
    // only end mark is one that a case plants.
    const auto byte = static_cast<char>((i * 97 + i / 7) & 0xff);
    if (byte != '\x1a') bytes += byte;
  }
  return bytes;
}

// `start` and then `rest`, appended: prepending to a string makes g++ 12's Release build warn of an
// overlapping copy that cannot happen.
std::string joined(std::string start, const std::string& rest) {
  start += rest;
  return start;
}

std::string lowerCase(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

using Folder = const WordFolder&;
using Name = const std::string&;
}  // namespace

std::vector<BadWordFile> badWordFiles() {
  // Read when the table is built, so the no-permission outcome matches the user the tests actually
  // run as.
  const bool root = geteuid() == 0;
  return {
      {"missing", [](Folder, Name, int) {}, Outcome::Missing},
      {"empty", [](Folder f, Name n, int) { f.write(n, ""); }, Outcome::TooShort},
      {"a word short", [](Folder f, Name n, int w) { f.write(n, words(w - 1)); }, Outcome::TooShort},
      {"binary", [](Folder f, Name n, int) { f.write(n, binary()); }, Outcome::Plays},
      {"binary with the end mark early",
       [](Folder f, Name n, int) {
         std::string bytes = binary();
         // A Ctrl-Z at byte 100 ends the file there, leaving too few items for the program's
         // words.
         bytes[100] = '\x1a';
         f.write(n, bytes);
       },
       Outcome::TooShort},
      {"a 10 MB line",
       [](Folder f, Name n, int w) { f.write(n, joined(std::string(10u << 20, 'x') + "\n", words(w - 1))); },
       Outcome::Plays},
      {"a NUL byte", [](Folder f, Name n, int w) { f.write(n, joined(std::string("nul\0byte\n", 9), words(w - 1))); },
       Outcome::Plays},
      {"an unclosed quote", [](Folder f, Name n, int w) { f.write(n, joined("\"open\n", words(w - 1))); },
       Outcome::Plays},
      {"CRLF line ends", [](Folder f, Name n, int w) { f.write(n, words(w, "\r\n")); }, Outcome::Plays},
      {"a byte-order mark", [](Folder f, Name n, int w) { f.write(n, joined("\xEF\xBB\xBF", words(w))); },
       Outcome::Plays},
      {"a lower-case name", [](Folder f, Name n, int w) { f.write(lowerCase(n), words(w)); }, Outcome::Plays},
      {"a symlink loop", [](Folder f, Name n, int) { std::filesystem::create_symlink(n, f.path() + "/" + n); },
       Outcome::Missing},
      {"no permission",
       [](Folder f, Name n, int w) {
         f.write(n, words(w));
         // Mode 0 removes every permission after the file is written, so a reader that is not root
         // cannot open it.
         chmod((f.path() + "/" + n).c_str(), 0);
       },
       root ? Outcome::Plays : Outcome::Missing},
      {"a pipe", [](Folder f, Name n, int) { mkfifo((f.path() + "/" + n).c_str(), 0600); }, Outcome::Missing},
      {"/dev/zero behind a symlink",
       [](Folder f, Name n, int) { std::filesystem::create_symlink("/dev/zero", f.path() + "/" + n); },
       Outcome::Missing},
      {"a folder", [](Folder f, Name n, int) { std::filesystem::create_directory(f.path() + "/" + n); },
       Outcome::Missing},
  };
}

std::vector<BadLevel> badLevels() {
  // The table expects 2.5 to play level 2 and 2.6 level 3, text after a number to be ignored ("3
  // and more" plays 3), 40000 and 1e309 to stop with kOverflow, and empty, zero, five, negative
  // and non-numeric tails to stop with kNoMatchingCase.
  constexpr int kNoMatchingCase = 39, kOverflow = 6;
  return {{"", 0, kNoMatchingCase},
          {"0", 0, kNoMatchingCase},
          {"5", 0, kNoMatchingCase},
          {"-1", 0, kNoMatchingCase},
          {"two", 0, kNoMatchingCase},
          {"2.5", 2, 0},
          {"2.6", 3, 0},
          {"40000", 0, kOverflow},
          {"1e309", 0, kOverflow},
          {"3 and more", 3, 0}};
}

}  // namespace playden::test_support
