// Numbers typed on the command line are read by the text-to-number service, and what it gives is
// then made an integer. Any text must give a finite number or an overflow error, and the integer
// must be the nearest one or an overflow error too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/invariant.h"
#include "services/errors.h"
#include "services/services.h"

using playden::RunError;
using playden::Services;
using playden::fuzz::broken;
using playden::fuzz::check;
using playden::fuzz::quoted;

namespace {

std::string show(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Rounding to the nearest integer, halves to even: -32768.5 still gives -32768, 32767.5 gives
// 32768, which is too large.
void checkToInteger(double value, std::string_view text) {
  try {
    const int16_t n = Services::realToInteger(value);
    check(std::fabs(n - value) <= 0.5, "the integer is the nearest one",
          [&] { return quoted(text) + " read as " + show(value) + " became " + std::to_string(n); });
  } catch (const RunError& e) {
    check(e.code() == playden::error_code::kOverflow, "making an integer fails only by overflow, error 6",
          [&] { return show(value) + " raised " + std::to_string(e.code()); });
    check(value >= 32767.5 || value < -32768.5, "only a number outside the 16-bit range overflows",
          [&] { return quoted(text) + " read as " + show(value); });
  }
  try {
    const int16_t n = Services::wholePart(value);
    check(n <= value && value < n + 1.0, "the whole part is the integer at or below",
          [&] { return quoted(text) + " read as " + show(value) + " became " + std::to_string(n); });
  } catch (const RunError& e) {
    check(e.code() == playden::error_code::kOverflow, "taking the whole part fails only by overflow, error 6",
          [&] { return show(value) + " raised " + std::to_string(e.code()); });
    check(value >= 32768.0 || value < -32768.0, "only a number outside the 16-bit range overflows",
          [&] { return quoted(text) + " read as " + show(value); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  float value;
  try {
    value = Services::textToNumber(text);
  } catch (const RunError& e) {
    check(e.code() == playden::error_code::kOverflow, "reading a number fails only by overflow, error 6",
          [&] { return quoted(text) + " raised " + std::to_string(e.code()); });
    return 0;
  } catch (const std::exception& e) {
    broken("reading a number raises run-time errors only", quoted(text) + ": " + e.what());
  }
  check(std::isfinite(value), "a number read is finite", [&] { return quoted(text) + " read as " + show(value); });
  checkToInteger(value, text);
  return 0;
}
