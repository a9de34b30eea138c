// One edition of the letters activity: the build compiles this file once per edition, with
// LETTERS_EDITION set to 1 to 6, and this is the only place the number is read.
#include "letters/letters.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) {
  static_assert(LETTERS_EDITION >= 1 && LETTERS_EDITION <= 6, "LETTERS_EDITION is 1 to 6");
  return playden::programMain(argc, argv, playden::kLettersPrograms[LETTERS_EDITION - 1]);
}
