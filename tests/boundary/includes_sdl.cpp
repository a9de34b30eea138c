// Program code may not talk to SDL.
#include <SDL2/SDL.h>
