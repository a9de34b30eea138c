// Random numbers come from the services' generator, seeded by the services.
#include "services/services.h"

int dice() { return std::rand() % 6 + 1; }
