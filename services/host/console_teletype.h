// Shows what a child program writes on its standard output and error, the way the PC's console
// device did: at the cursor of whatever screen is showing, wrapping and scrolling like printed
// text, with line feed, carriage return, tab and backspace obeyed.
#pragma once

#include <string>
#include <string_view>

#include "services/console.h"
#include "services/host/host_layer.h"

namespace playden {

class ConsoleTeletype {
 public:
  explicit ConsoleTeletype(Console& console) : console_(console) {}

  // Bytes as they come from the pipe; UTF-8 is shown in the PC character set, and a character cut
  // in two by the pipe waits for its second half.
  void write(std::string_view bytes);

 private:
  void put(uint8_t ch);

  Console& console_;
  std::string pending_;  // the start of a UTF-8 sequence whose end has not arrived yet
};

}  // namespace playden
