// The way to the sound service beneath Services is the layer's own, for its tools and tests.
#include "services/sound_access.h"
