// One edition of the parcel game: the build compiles this file once per edition, with
// PARCEL_EDITION set to 1, 2, 3 or 4, and this is the only place the number is read.
#include <string>

#include "parcel/parcel.h"
#include "parcel/tables.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) {
  static_assert(PARCEL_EDITION >= 1 && PARCEL_EDITION <= 4, "PARCEL_EDITION is 1 to 4");
  const playden::ParcelEdition& edition = playden::kParcelEditions[PARCEL_EDITION - 1];
  std::string usage = "usage: ";
  usage += edition.program;
  usage += "\n  The parcel game: count power pellets by ";
  usage += edition.count_step == 2 ? "twos" : "fives";
  usage += " to beam a parcel to a state of the U.S.A.\n  ";
  usage += edition.child_picks ? "You pick the state with the spacebar and 'G'." : "The game picks the state.";
  usage += "\n  Spacebar adds power, 'G' sends the parcel, '+' or Esc quits. No argument, no files.\n";
  return playden::programMain(
      argc, argv,
      {edition.program, usage.c_str(), parcelData,
       [&edition](playden::Services& services) { playden::Parcel(services, edition).run(); }});
}
