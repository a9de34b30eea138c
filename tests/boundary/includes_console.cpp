// Program code sees the services through services/services.h, not the console beneath it.
#include "services/console.h"
