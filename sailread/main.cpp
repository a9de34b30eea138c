/*
 * Runs the word-reading drill as a standalone program: programMain gets the command-line arguments
 * and the drill's row, whose lambda runs a Sailread on the services it is given.
 */
#include "sailread/sailread.h"
#include "sailread/tables.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) {
  // This row holds the same name, usage text, data and lambda as kSailreadProgram, so both ways of
  // starting the drill behave alike.
  return playden::programMain(
      argc, argv,
      {"SAILREAD",
       "usage: SAILREAD LEVEL\n"
       "  The word-reading drill: read each word; '+' if you know it, any other key to try again.\n"
       "  LEVEL 1 to 4 chooses the word file SAIL1.WRD to SAIL4.WRD, read from the current folder.\n"
       "  Press Esc or '@' while a word waits for its key to quit.\n",
       sailreadData, [](playden::Services& services) { playden::Sailread(services).run(); }});
}
