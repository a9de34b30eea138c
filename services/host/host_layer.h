// Included first by every header of the hosts. The layers point one way: the hosts use the
// services layer, never the other way round (the services layer knows a host only through
// services/host_interface.h), and program code, compiled with services/program_boundary.h, does
// not reach into the hosts: it asks the machine through services/services.h, and its main.cpp
// starts it through services/host/program_main.h alone.
#pragma once

#ifdef PLAYDEN_SERVICES_LAYER
#error "the services layer does not include the hosts: it knows a host through services/host_interface.h"
#endif

#ifdef PLAYDEN_PROGRAM_CODE
#error \
    "services/host/ belongs to the hosts: program code uses services/services.h, and its main.cpp services/host/program_main.h"
#endif
