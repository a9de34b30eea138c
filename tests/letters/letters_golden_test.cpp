// The letters activity's screens against their reference images (tests/golden/letters-*.png):
// each edition's title and first question, a right answer's flash, the second miss's hint, the
// spelling edition's name before it is hidden, and a round's end.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "services/render.h"
#include "tests/letters/letters_player.h"
#include "tests/support/golden.h"

namespace playden::letters_test {
namespace {

// The first polling point at which `moment` holds, while the child answers right, except that
// the first question gets `first_misses` wrong keys first (and its hint waits a while).
std::optional<Frame> screenAt(int edition, int first_misses, const std::function<bool(HeadlessHost&)>& moment) {
  HeadlessHost host({}, 11);
  host.stop_when_waiting_for_key = false;
  host.time_limit_seconds = 600;
  std::optional<Frame> shot;
  int misses = 0;
  host.on_poll = [&](HeadlessHost& h) {
    if (shot || !moment(h)) return;
    shot = renderConsole(h.console());
    throw ProgramEnd{0};
  };
  host.on_key_wait = [&](HeadlessHost& h) {
    const Place place = placeOf(h);
    if (place == Place::Title || place == Place::RoundEnd) return h.type(' ');
    if (misses < first_misses) {
      ++misses;
      return h.type('#');
    }
    if (const uint16_t answer = answerShown(h, edition); answer != 0) h.type(answer);
  };
  runLetters(host, edition);
  return shot;
}

TEST(LettersGolden, TitlesQuestionsFlashHintSpellingAndRoundEnd) {
  const auto place = [](Place p) { return [p](HeadlessHost& h) { return placeOf(h) == p; }; };
  // A right answer's flash, the letter taken away: the figure has begun, and the box is back.
  const auto flashed = [](int edition) {
    return [edition](HeadlessHost& h) {
      if (placeOf(h) != Place::Question || answerShown(h, edition) == 0) return false;
      for (const SpeakerEvent& e : h.speakerEvents()) {
        if (e.freq_hz >= 585 && e.freq_hz <= 589) return true;  // the figure's first note
      }
      return false;
    };
  };
  // The hint, the letter in view.
  const auto hint = [](int edition) {
    return [edition, box_seen = false](HeadlessHost& h) mutable {
      if (placeOf(h) != Place::Question || wordShown(h) < 0) return false;
      const bool box = answerShown(h, edition) != 0;
      if (box) box_seen = true;
      return box_seen && !box && h.keyWaits() > 3;
    };
  };
  struct Case {
    std::string image;
    int edition;
    int first_misses;
    std::function<bool(HeadlessHost&)> moment;
  };
  std::vector<Case> cases;
  for (int edition = 1; edition <= 6; ++edition) {
    cases.push_back({"letters-title-" + std::to_string(edition), edition, 0, place(Place::Title)});
    cases.push_back({"letters-question-" + std::to_string(edition), edition, 0, [edition](HeadlessHost& h) {
                       return placeOf(h) == Place::Question && answerShown(h, edition) != 0;
                     }});
  }
  cases.push_back({"letters-flash", 3, 0, flashed(3)});
  cases.push_back({"letters-hint", 5, 2, hint(5)});
  cases.push_back({"letters-spell-shown", 6, 0, [](HeadlessHost& h) {
                     const int w = wordShown(h);
                     if (w < 0) return false;
                     const std::string& name = tables().words[static_cast<std::size_t>(w)];
                     return test_support::bigTextAt(h, wordLeftPx(name), kWordY, static_cast<int>(name.size()),
                                                    kWordScale) == name;
                   }});
  cases.push_back({"letters-round-end", 2, 2, [](HeadlessHost& h) {
                     return h.rowText(24).find("Press a key to play again") != std::string::npos;
                   }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    const std::optional<Frame> frame = screenAt(c.edition, c.first_misses, c.moment);
    ASSERT_TRUE(frame.has_value());
    EXPECT_TRUE(test_support::compareWithGolden(*frame, c.image, test_support::goldenFolders()));
  }
}

}  // namespace
}  // namespace playden::letters_test
