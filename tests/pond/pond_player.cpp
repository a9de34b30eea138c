/*
 * Finds POND's pictures on the headless host's screen by matching them pixel by pixel, and reads
 * its text rows, star row and speaker events. The pictures are read once from the program's own
 * data. Each picture is turned into a cached sprite, which pictureAt tests at one place and
 * picturesAlong scans along a row. The frog, pad, leap and splash counts are built on that scan,
 * and screenOf combines text rows with the pad count.
 */
#include "tests/pond/pond_player.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "pond/tables.h"
#include "services/picture.h"
#include "tests/support/big_text.h"
#include "tests/support/data_reader.h"

namespace playden::pond_test {

const Pictures& pictures() {
  // Built once, on the first call, and kept for the run. The reader is sequential, so the fields
  // must be read in exactly the order the data holds them.
  static const Pictures kPictures = [] {
    test_support::DataReader data(pondData());
    Pictures p;
    p.title = data.nextPicture();
    p.frog = data.nextPicture();
    for (auto& frame : p.jump) frame = data.nextPicture();
    p.pad = data.nextPicture();
    p.splash = data.nextPicture();
    p.water = data.nextPicture();
    return p;
  }();
  return kPictures;
}

namespace {
// A picture's pixels, its coloured ones first, so that a place where it does not stand is told
// at once.
struct Sprite {
  int width = 0, height = 0;
  struct Pixel {
    int x, y, colour;
  };
  std::vector<Pixel> pixels;
};

const Sprite& spriteOf(std::span<const int16_t> picture) {
  // Keyed by the data's address. The vectors in pictures() live for the whole run, so each of them
  // gets its sprite built only once.
  static std::map<const int16_t*, Sprite> sprites;
  auto [it, made] = sprites.try_emplace(picture.data());
  if (made) {
    Sprite& sprite = it->second;
    // The first element holds twice the width and the second the height.
    sprite.width = picture[0] / 2;
    sprite.height = picture[1];
    for (int y = 0; y < sprite.height; ++y) {
      for (int x = 0; x < sprite.width; ++x) sprite.pixels.push_back({x, y, pictureColour(picture, x, y)});
    }
    // Colour-0 pixels stay in the sprite, so a picture matches only where the screen is 0 under
    // them too.
    std::stable_partition(sprite.pixels.begin(), sprite.pixels.end(),
                          [](const Sprite::Pixel& p) { return p.colour != 0; });
  }
  return it->second;
}
}  // namespace

bool pictureAt(const HeadlessHost& host, std::span<const int16_t> picture, int x, int y) {
  const Sprite& sprite = spriteOf(picture);
  // A placement that would run off the 320x200 screen never counts, even in part.
  if (x < 0 || y < 0 || x + sprite.width > 320 || y + sprite.height > 200) return false;
  return std::all_of(sprite.pixels.begin(), sprite.pixels.end(),
                     [&](const Sprite::Pixel& p) { return host.pixel(x + p.x, y + p.y) == p.colour; });
}

std::vector<int> picturesAlong(const HeadlessHost& host, std::span<const int16_t> picture, int y) {
  std::vector<int> places;
  const int width = picture[0] / 2;
  for (int x = 0; x + width <= 320; ++x) {
    if (pictureAt(host, picture, x, y)) {
      places.push_back(x);
      // Together with the loop's ++x, this skips a whole width past a match, so one picture is
      // never counted twice. For example, a match of width 16 at x=40 makes the next try x=56.
      x += width - 1;
    }
  }
  return places;
}

int frogsSitting(const HeadlessHost& host) {
  return static_cast<int>(picturesAlong(host, pictures().frog, kFrogY).size());
}

int padsShown(const HeadlessHost& host) { return static_cast<int>(picturesAlong(host, pictures().pad, kPadY).size()); }

int leapFrameShown(const HeadlessHost& host) {
  for (int frame = 0; frame < 3; ++frame) {
    // Each frame is looked for only at its own row, and the earliest frame found wins.
    if (!picturesAlong(host, pictures().jump[frame], kLeapFrameY[frame]).empty()) return frame + 1;
  }
  return 0;
}

bool splashShown(const HeadlessHost& host) { return !picturesAlong(host, pictures().splash, kSplashY).empty(); }

std::string questionText(const HeadlessHost& host) {
  const auto trimmed = [](std::string row) {
    // Only the leading spaces are trimmed. Trailing ones would make the comparison in screenOf
    // fail.
    row.erase(0, row.find_first_not_of(' '));
    return row;
  };
  return trimmed(host.rowText(22)) + " " + trimmed(host.rowText(23));
}

Screen screenOf(const HeadlessHost& host) {
  if (host.rowText(24).find("Press a key to start") != std::string::npos &&
      test_support::findBigText(host, "FROGS IN THE POND", 2).found()) {
    return Screen::Title;
  }
  if (host.rowText(22).find("You got") != std::string::npos &&
      host.rowText(24) == "Press a key to play again, or + to stop") {
    return Screen::RoundEnd;
  }
  if (questionText(host) == "How many frogs are still on the lily pads?" && padsShown(host) >= 2) {
    return Screen::Question;
  }
  return Screen::Other;
}

char answerShown(const HeadlessHost& host) { return test_support::bigCharAt(host, kAnswerX, kAnswerY, 4); }

std::string stars(const HeadlessHost& host) {
  std::string marks;
  for (int n = 0; n < 10; ++n) {
    // The ten 16-pixel cells are centred: (320-160)/2 = 80, plus 4, so star 0 is at x=84 and is
    // sampled at x=87.
    const int x = (320 - 10 * 16) / 2 + 4 + 16 * n;
    const bool dot = host.pixel(x + 3, 3) == 2;
    const bool filled = host.pixel(x + 3, 3) == 3;
    // At row 3, colour 2 means a dot and colour 3 means filled. Otherwise colour 3 at row 0 means
    // hollow, and anything else is '?'.
    marks += dot ? '.' : filled ? '*' : host.pixel(x + 3, 0) == 3 ? 'o' : '?';
  }
  return marks;
}

int countTones(HeadlessHost& host, int freq_hz) {
  // Counts every event since the run began, so callers take differences to count within one
  // question.
  const auto& events = host.speakerEvents();
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const SpeakerEvent& e) {
    return std::abs(static_cast<int>(e.freq_hz) - freq_hz) <= 2;  // the timer's nearest pitch
  }));
}

}  // namespace playden::pond_test
