#include "programs/program_table.h"

#include "counting/counting.h"
#include "launcher/launcher.h"
#include "parcel/parcel.h"
#include "sailread/sailread.h"
#include "tilehunt/tilehunt.h"
#include "wordedit/wordedit.h"

namespace playden {

namespace {
const ProgramEntry* const kPrograms[] = {
    &kLauncherProgram,     &kTilehuntProgram,     &kSailreadProgram,     &kParcelPrograms[0],
    &kParcelPrograms[1],   &kParcelPrograms[2],   &kParcelPrograms[3],   &kWordEditPrograms[0],
    &kWordEditPrograms[1], &kCountingPrograms[0], &kCountingPrograms[1],
};
}  // namespace

std::span<const ProgramEntry* const> programTable() { return kPrograms; }

const ProgramEntry* findProgram(std::string_view name) {
  for (const ProgramEntry* program : kPrograms) {
    if (program->name == name) return program;
  }
  return nullptr;
}

}  // namespace playden
