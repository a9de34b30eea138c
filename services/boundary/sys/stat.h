// A stand-in that refuses program code; see services/program_boundary.h.
#ifndef PLAYDEN_BOUNDARY_OPEN
#error "<sys/stat.h>: program code does not talk to the operating system: the services layer (services/services.h) does"
#endif
#include_next <sys/stat.h>
