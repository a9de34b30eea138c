/*
 * Gathers every program's entry into one fixed list of pointers, the launcher first and each
 * edition's row in order. programTable hands that list out whole as a span, and findProgram walks
 * it by name.
 */
#include "programs/program_table.h"

#include "counting/counting.h"
#include "crawl/crawl.h"
#include "launcher/launcher.h"
#include "letters/letters.h"
#include "parcel/parcel.h"
#include "pond/pond.h"
#include "racer/racer.h"
#include "sailread/sailread.h"
#include "scales/scales.h"
#include "tilehunt/tilehunt.h"
#include "wordedit/wordedit.h"

namespace playden {

namespace {
// This order is the order programTable returns, and the pointers lead into each folder's own
// table.
const ProgramEntry* const kPrograms[] = {
    &kLauncherProgram,     &kTilehuntProgram,     &kSailreadProgram,     &kParcelPrograms[0],   &kParcelPrograms[1],
    &kParcelPrograms[2],   &kParcelPrograms[3],   &kWordEditPrograms[0], &kWordEditPrograms[1], &kLettersPrograms[0],
    &kLettersPrograms[1],  &kLettersPrograms[2],  &kLettersPrograms[3],  &kLettersPrograms[4],  &kLettersPrograms[5],
    &kCountingPrograms[0], &kCountingPrograms[1], &kCrawlProgram,        &kRacerProgram,        &kScalesProgram,
    &kPondProgram,
};
}  // namespace

std::span<const ProgramEntry* const> programTable() { return kPrograms; }

const ProgramEntry* findProgram(std::string_view name) {
  for (const ProgramEntry* program : kPrograms) {
    // Names are compared exactly, and the first match wins, so a repeated name would hide any
    // later entry.
    if (program->name == name) return program;
  }
  // An unknown name gives nullptr, which the caller must check.
  return nullptr;
}

}  // namespace playden
