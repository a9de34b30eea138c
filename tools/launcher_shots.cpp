// Developer tool: writes screenshots of the launcher's menu and closing notice, as the headless
// host renders them, for the README.
// usage: launcher_shots OUT-FOLDER
#include <iostream>
#include <string>

#include "launcher/launcher.h"
#include "launcher/tables.h"
#include "services/host/headless_host.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  playden::HeadlessHost menu("Welcome, Sam!");
  menu.run(launcherData(), [](playden::Services& sv) { playden::Launcher(sv).run(); });
  playden::HeadlessHost closing;
  closing.keyWhenWaiting(playden::keys::kEsc);
  closing.run(launcherData(), [](playden::Services& sv) { playden::Launcher(sv).run(); });
  if (!menu.writeScreenshot(out + "/playden-menu.png") || !closing.writeScreenshot(out + "/playden-closing.png")) {
    std::cerr << "launcher_shots: cannot write to " << out << "\n";
    return 1;
  }
  return 0;
}
