#include "services/host/program_main.h"
#include "tilehunt/tables.h"
#include "tilehunt/tilehunt.h"

int main(int argc, char** argv) {
  return playden::programMain(
      argc, argv,
      {"TILEHUNT",
       "usage: TILEHUNT LEVEL\n"
       "  The word-boxes game: find the word hidden behind the numbered boxes.\n"
       "  LEVEL 1 to 4 chooses the word file TILE1.WRD to TILE4.WRD, read from the current folder.\n"
       "  Press '+' or Esc while the game waits for a box number to quit.\n",
       tilehuntData, [](playden::Services& services) { playden::Tilehunt(services).run(); }});
}
