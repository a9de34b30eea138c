#include "services/host/child_rules.h"

namespace playden {

std::string commandNotFound(std::string_view name) {
  std::string text = "sh: 1: ";
  text += name;
  text += ": not found\n";
  return text;
}

}  // namespace playden
