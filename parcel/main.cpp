// One edition of the parcel game: the build compiles this file once per edition, with
// PARCEL_EDITION set to 1, 2, 3 or 4, and this is the only place the number is read.
#include "parcel/parcel.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) {
  static_assert(PARCEL_EDITION >= 1 && PARCEL_EDITION <= 4, "PARCEL_EDITION is 1 to 4");
  return playden::programMain(argc, argv, playden::kParcelPrograms[PARCEL_EDITION - 1]);
}
