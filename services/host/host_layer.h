// Included first by every header of the hosts. Program code, compiled with
// services/program_boundary.h, does not reach into the hosts: it asks the machine through
// services/services.h, and its main.cpp starts it through services/host/program_main.h alone.
#pragma once

#ifdef PLAYDEN_PROGRAM_CODE
#error "services/host/ belongs to the hosts: program code uses services/services.h, and its main.cpp services/host/program_main.h"
#endif
