// A stand-in that refuses program code; see services/program_boundary.h.
#ifndef PLAYDEN_BOUNDARY_OPEN
#error "<stdio.h>: program code does no file or console input and output of its own: Services::openTextFile(), printText() and readKey() do it"
#endif
#include_next <stdio.h>
