// Included first by the headers of the services layer that are not program code's to use: the
// console's hardware, the clock's arithmetic, rendering, PNG and WAV files, the speaker's
// synthesizer and the host interface. Program code, compiled with services/program_boundary.h,
// sees one face: services/services.h, with the key codes and the character set.
#pragma once

#ifdef PLAYDEN_PROGRAM_CODE
#error \
    "this header is the services layer's own: program code uses services/services.h (with services/keys.h and services/charset.h)"
#endif
