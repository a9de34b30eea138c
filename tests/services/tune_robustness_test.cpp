/*
 * Fuzzes the tune-notation parser with 20000 random strings from a fixed seed. Each string must
 * either parse into notes of positive length that sound no longer than they last, with
 * non-negative frequency and tempo and octave left in range, or fail with kIllegalFunctionCall and
 * leave tempo and octave unchanged.
 */
#include <gtest/gtest.h>

#include "services/errors.h"
#include "services/random.h"
#include "services/sound.h"

namespace playden {
namespace {

TEST(TuneNotation, AnyTuneStringParsesOrIsAnIllegalFunctionCallWithSettingsKept) {
  // Random strings over the notation's own characters, digits and a few strangers.
  const char alphabet[] = "TOLMBFNSPABCDEFG#+-.<>0123456789 x\x01\xff";
  Random random;
  random.seed(77);
  int parsed = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string tune;
    const int length = 1 + static_cast<int>(random.next() * 24);
    // sizeof alphabet - 1 leaves out the literal's terminating NUL, so only the listed characters
    // are drawn.
    for (int i = 0; i < length; ++i) tune += alphabet[static_cast<int>(random.next() * (sizeof alphabet - 1))];
    SoundSettings settings;
    // This copy is taken before parsing, so the test can show that a rejected tune changes
    // nothing.
    const SoundSettings before = settings;
    try {
      for (const TuneNote& note : parseTune(tune, settings)) {
        ASSERT_GT(note.length_ns, 0) << tune;
        ASSERT_LE(note.sounding_ns, note.length_ns) << tune;
        ASSERT_GE(note.freq_hz, 0.0) << tune;
      }
      ASSERT_GE(settings.tempo, 32);
      ASSERT_LE(settings.tempo, 255);
      ASSERT_GE(settings.octave, 0);
      ASSERT_LE(settings.octave, 6);
      ++parsed;
    } catch (const RunError& e) {
      ASSERT_EQ(e.code(), error_code::kIllegalFunctionCall) << tune;
      EXPECT_EQ(settings.tempo, before.tempo) << tune;
      EXPECT_EQ(settings.octave, before.octave) << tune;
    }
  }
  EXPECT_GT(parsed, 100);  // the strings are not all rejected
}

}  // namespace
}  // namespace playden
