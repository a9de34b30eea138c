// Developer tool: plays TILEHUNT on the headless host and writes screenshots for the README: the
// board in the middle of a game, and one frame from the middle of each level's parade.
// usage: tilehunt_shots OUT-FOLDER
#include <iostream>

#include "tests/tilehunt/tilehunt_player.h"

using namespace playden;
using namespace playden::tilehunt_test;

namespace {

// The board at the choice after `choices_made` right choices.
bool boardShot(const std::string& path, int choices_made) {
  WordFolder folder;
  folder.writeWords("TILE1.WRD", levelWords(1));
  HeadlessHost host("1", 17);
  host.setDirectory(folder.path());
  Player player(host);
  bool written = false;
  playGames(host, player, 1, [&](int made) {
    if (made == choices_made && !written) written = host.writeScreenshot(path);
  });
  return written;
}

// The `frame`-th frame of the level's parade.
bool paradeShot(const std::string& path, int level, int frame) {
  WordFolder folder;
  folder.writeWords("TILE" + std::to_string(level) + ".WRD", levelWords(level));
  HeadlessHost host(std::to_string(level), 17);
  host.setDirectory(folder.path());
  Player player(host);
  int frames = 0;
  uint32_t last_seq = 0;
  bool written = false;
  host.on_poll = [&](HeadlessHost& h) {
    // Parade frames are the only screens with nothing above row 100.
    const uint32_t seq = h.console().screen_seq.load();
    if (seq == last_seq || written) return;
    last_seq = seq;
    bool top_empty = true, band_drawn = false;
    for (int y = 0; y < 100 && top_empty; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) top_empty = top_empty && h.pixel(x, y) == 0;
    }
    for (int x = 0; x < kScreenWidth; ++x) band_drawn = band_drawn || h.pixel(x, 110) != 0;
    if (top_empty && band_drawn && ++frames == frame) written = h.writeScreenshot(path);
  };
  playGames(host, player, 1);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : ".";
  bool ok = boardShot(out + "/tilehunt-board.png", 10);
  const int frame_of_level[] = {0, 50, 46, 43, 50};
  for (int level = 1; level <= 4; ++level) {
    ok = paradeShot(out + "/tilehunt-parade-" + std::to_string(level) + ".png", level, frame_of_level[level]) && ok;
  }
  if (!ok) {
    std::cerr << "tilehunt_shots: could not write every screenshot to " << out << "\n";
    return 1;
  }
  return 0;
}
