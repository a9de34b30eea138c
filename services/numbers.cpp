// Text to number and real to integer.
#include <cctype>
#include <cmath>
#include <string>

#include "services/services.h"

namespace playden {

float Services::textToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // The longest number at the start: sign, digits, decimal point, digits, exponent.
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) number += text[i++], ++digits;
  }
  if (digits == 0) return 0.0f;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    std::size_t exp_digits = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && exp_digits < 6) {
      exponent += text[j++], ++exp_digits;
    }
    if (exp_digits > 0) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value) || std::fabs(value) > 3.4028235e38) throw RunError(error_code::kOverflow);
  return static_cast<float>(value);
}

namespace {
int16_t checkedInt16(double value) {
  if (!(value >= -32768.0 && value <= 32767.0)) throw RunError(error_code::kOverflow);
  return static_cast<int16_t>(value);
}
}  // namespace

int16_t Services::realToInteger(double value) {
  // Halves go to the even neighbour, as the PC's maths coprocessor rounds by default.
  return checkedInt16(std::nearbyint(value));
}

int16_t Services::wholePart(double value) { return checkedInt16(std::floor(value)); }

}  // namespace playden
