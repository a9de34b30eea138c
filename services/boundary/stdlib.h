// A stand-in that refuses program code; see services/program_boundary.h.
#ifndef PLAYDEN_BOUNDARY_OPEN
#error "<stdlib.h>: random numbers come from Services::random(), the end from Services::end(), children from Services::runChild()"
#endif
#include_next <stdlib.h>
