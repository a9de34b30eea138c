// One of the word-list editors: the build compiles this file once per edition, with
// WORDEDIT_EDITION set to 1 (TILEEDIT) or 2 (SAILEDIT), and this is the only place the number is read.
#include "services/host/program_main.h"
#include "wordedit/wordedit.h"

int main(int argc, char** argv) {
  static_assert(WORDEDIT_EDITION >= 1 && WORDEDIT_EDITION <= 2, "WORDEDIT_EDITION is 1 or 2");
  return playden::programMain(argc, argv, playden::kWordEditPrograms[WORDEDIT_EDITION - 1]);
}
