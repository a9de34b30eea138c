// A stand-in that refuses program code; see services/program_boundary.h.
#error "<SDL2/SDL.h>: only the window host talks to SDL; program code draws, plays and reads keys through services/services.h"
