// A stand-in that refuses program code; see services/program_boundary.h.
#ifndef PLAYDEN_BOUNDARY_OPEN
#error "<time.h>: program code keeps time by the clock ticks of the services: Services::tickCount() and tickCounterWait()"
#endif
#include_next <time.h>
