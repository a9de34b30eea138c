// Run-time errors are numeric codes, carried as exceptions. A program's error handler is a
// try/catch around the part it covers; an error nobody catches ends the program with the message
// of its code.
#pragma once

#include <stdexcept>
#include <string>

namespace playden {

namespace error_code {
constexpr int kOutOfData = 4;
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr int kNoMatchingCase = 39;
constexpr int kFileNotFound = 53;
constexpr int kBadFileName = 64;
constexpr int kFileAccess = 75;  // a file that cannot be written
constexpr int kReadPastEnd = 62;
}  // namespace error_code

// The message shown when an error is not handled, e.g. "Error 53: file not found".
std::string errorMessage(int code);

class RunError : public std::runtime_error {
 public:
  explicit RunError(int code, const std::string& detail = {});
  int code() const { return code_; }
  // What went wrong, in words ("TILE1.WRD: Read-only file system"); "" when nothing more is known.
  const std::string& detail() const { return detail_; }

 private:
  int code_;
  std::string detail_;
};

// Thrown by `end` and by a closed window: unwinds the program normally to its host.
struct ProgramEnd {
  int exit_status = 0;
};

}  // namespace playden
