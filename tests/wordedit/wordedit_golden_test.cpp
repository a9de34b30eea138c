// The editors' screens against their reference images (tests/golden/tileedit-*.png and
// sailedit-*.png), which are also the README's pictures of them.
#include <gtest/gtest.h>

#include <vector>

#include "services/host/headless_host.h"
#include "services/keys.h"
#include "tests/support/golden.h"
#include "tests/support/word_folder.h"
#include "wordedit/wordedit.h"

namespace playden {
namespace {

// Each case starts from a fresh folder holding only the list file. Keys are handed over one at a
// time as the editor waits, and the final screen is compared with the named image.
TEST(WordEditGolden, AFullListAWordBeingEditedAndARefusal) {
  const std::vector<std::string> tile_words = {"sun",  "cat",  "dog",  "hat",  "red",  "big",  "run",
                                               "jump", "look", "play", "blue", "tree", "fish", "cake",
                                               "milk", "ball", "duck", "star", "boat", "frog"};
  std::vector<std::string> sail_words = {
      "the", "of",  "and", "a",    "to",  "in",   "is", "you", "that", "it",   "he",   "was",  "for",
      "on",  "are", "as",  "with", "his", "they", "I",  "at",  "be",   "this", "have", "from", "kindergartenteachers"};
  const struct {
    const char* image;
    // editor and words are references. The entries and the two word vectors outlive the loop, so
    // no case copies a list.
    const ProgramEntry& editor;
    const char* file;
    const std::vector<std::string>& words;
    std::vector<uint16_t> keys;
  } cases[] = {
      {"tileedit-list", kWordEditPrograms[0], "TILE1.WRD", tile_words, {keys::kDown, keys::kRight}},
      {"tileedit-editing",
       kWordEditPrograms[0],
       "TILE1.WRD",
       tile_words,
       {keys::kDown, keys::kDown, keys::kEnter, keys::kLeft, 'o'}},
      {"tileedit-refusal",
       kWordEditPrograms[0],
       "TILE1.WRD",
       tile_words,
       {'c', 'a', 't', keys::kEnter, kExtendedKey | 60}},
      {"sailedit-list", kWordEditPrograms[1], "SAIL1.WRD", sail_words, {keys::kEnd}},
  };
  for (const auto& c : cases) {
    // Names the image in any failure from this case.
    SCOPED_TRACE(c.image);
    test_support::WordFolder folder;
    folder.writeWords(c.file, c.words);
    // The "1" tail matches the 1 in TILE1.WRD and SAIL1.WRD, the files the cases write.
    HeadlessHost host("1");
    host.setDirectory(folder.path());
    for (uint16_t key : c.keys) host.keyWhenWaiting(key);
    host.run(c.editor);
    // The editor must have stopped at a key wait, which means it is still running with the screen
    // settled. Otherwise the host's unhandled error is printed, and the assert ends the whole test
    // before the screen is compared.
    ASSERT_TRUE(host.stoppedWaitingForKey()) << host.unhandledError();
    EXPECT_TRUE(test_support::screenMatchesGolden(host, c.image));
  }
}

}  // namespace
}  // namespace playden
