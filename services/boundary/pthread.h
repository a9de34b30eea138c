// A stand-in that refuses program code; see services/program_boundary.h.
#ifndef PLAYDEN_BOUNDARY_OPEN
#error "<pthread.h>: a program is one flow of control; music plays on through Services::playTune() and its refill handler"
#endif
#include_next <pthread.h>
