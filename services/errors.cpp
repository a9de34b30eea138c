/*
 * Turns error codes into the messages shown for unhandled errors, and builds RunError from a code
 * and an optional detail.
 */
#include "services/errors.h"

namespace playden {

std::string errorMessage(int code) {
  // An unlisted code keeps this text but still shows its number: 99 gives "Error 99: unprintable
  // error".
  const char* text = "unprintable error";
  switch (code) {
    case error_code::kOutOfData: text = "out of built-in data"; break;
    case error_code::kIllegalFunctionCall: text = "illegal function call"; break;
    case error_code::kOverflow: text = "overflow"; break;
    case error_code::kTypeMismatch: text = "type mismatch"; break;
    case error_code::kNoMatchingCase: text = "a choice with no matching case"; break;
    case error_code::kFileNotFound: text = "file not found"; break;
    case error_code::kReadPastEnd: text = "read past the end of a file"; break;
    case error_code::kBadFileName: text = "bad file name"; break;
    case error_code::kFileAccess: text = "file access error"; break;
    default: break;
  }
  return "Error " + std::to_string(code) + ": " + text;
}

// A nonempty detail is appended in parentheses: 53 with "A.WRD" gives "Error 53: file not found
// (A.WRD)".
RunError::RunError(int code, const std::string& detail)
    : std::runtime_error(detail.empty() ? errorMessage(code) : errorMessage(code) + " (" + detail + ")"),
      code_(code),
      detail_(detail) {}

}  // namespace playden
