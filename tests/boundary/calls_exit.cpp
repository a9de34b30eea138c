// A program ends through the services, so that its sound is cut and its window treated right.
#include "services/services.h"

void stop() { std::exit(0); }
