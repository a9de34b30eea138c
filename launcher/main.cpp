/*
 * Starts the launcher as a program of its own: programMain gets its name, usage text, built-in
 * data and a body that runs a Launcher on the services it provides.
 */
#include "launcher/launcher.h"
#include "launcher/tables.h"
#include "services/host/program_main.h"

int main(int argc, char** argv) {
  return playden::programMain(
      argc, argv,
      {"PLAYDEN",
       "usage: PLAYDEN [banner]\n"
       "  The menu of the package: press a letter to start an activity, '+' or Esc to quit.\n"
       "  Anything after the name is shown as a banner on the menu's top row.\n"
       "  Run it in the folder that holds the word files (TILE1.WRD ... SAIL4.WRD).\n",
       launcherData, [](playden::Services& services) { playden::Launcher(services).run(); }});
}
