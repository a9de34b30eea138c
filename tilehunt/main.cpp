/*
 * Starts TILEHUNT by passing the command line and its program entry to programMain.
 */
#include "services/host/program_main.h"
#include "tilehunt/tilehunt.h"

int main(int argc, char** argv) { return playden::programMain(argc, argv, playden::kTilehuntProgram); }
