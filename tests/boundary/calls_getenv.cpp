// A program has no settings but its command line.
#include "services/services.h"

bool quiet() { return std::getenv("QUIET") != nullptr; }
