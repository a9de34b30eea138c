// One of the counting activities: the build compiles this file once per edition, with
// COUNTING_EDITION set to 1 (Y1) or 2 (Y2), and this is the only place the number is read.
#include "counting/counting.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) {
  static_assert(COUNTING_EDITION >= 1 && COUNTING_EDITION <= 2, "COUNTING_EDITION is 1 or 2");
  return playden::programMain(argc, argv, playden::kCountingPrograms[COUNTING_EDITION - 1]);
}
