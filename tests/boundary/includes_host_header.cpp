// Program code may not reach into a host.
#include "services/host/realtime_host.h"
