// Tune strings reach the tune reader from programs and, through them, from whatever a program
// builds at run time. Each line of the input is one tune, read with the settings the lines before
// it left behind, as a program's tunes are.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/invariant.h"
#include "services/errors.h"
#include "services/tune.h"

using playden::Articulation;
using playden::RunError;
using playden::SoundSettings;
using playden::TuneNote;
using playden::fuzz::broken;
using playden::fuzz::check;
using playden::fuzz::quoted;

namespace {

// The longest entry there is: a whole note (length 1), dotted, at the slowest tempo (32).
constexpr double kLongestEntryNs = 240e9 / 32 * 1.5;

// Compares the settings field by field. It is used to prove that a rejected tune leaves them
// exactly as they were before it.
bool same(const SoundSettings& a, const SoundSettings& b) {
  return a.background == b.background && a.tempo == b.tempo && a.octave == b.octave &&
         a.default_length == b.default_length && a.articulation == b.articulation;
}

// This runs after every line, whether accepted or rejected, because the settings carry over into
// the next line's tune. A value out of range would spoil every tune after it.
void checkSettingsInRange(const SoundSettings& s, std::string_view tune) {
  const bool in_range = s.tempo >= 32 && s.tempo <= 255 && s.octave >= 0 && s.octave <= 6 && s.default_length >= 1 &&
                        s.default_length <= 64 &&
                        (s.articulation == Articulation::Normal || s.articulation == Articulation::Legato ||
                         s.articulation == Articulation::Staccato);
  check(in_range, "settings stay in their ranges (tempo 32-255, octave 0-6, length 1-64)", [&] {
    return "after " + quoted(tune) + ": tempo " + std::to_string(s.tempo) + ", octave " + std::to_string(s.octave) +
           ", length " + std::to_string(s.default_length);
  });
}

void checkNotes(const std::vector<TuneNote>& notes, std::string_view tune) {
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const TuneNote& n = notes[i];
    auto which = [&] { return "entry " + std::to_string(i + 1) + " of " + quoted(tune); };
    // The bound is rounded to whole nanoseconds so it can be compared with the integer length. It
    // is 240e9 / 32 * 1.5 = 11.25e9 ns, about 11 seconds.
    check(n.length_ns > 0 && n.length_ns <= std::llround(kLongestEntryNs),
          "an entry lasts more than nothing and no longer than a dotted whole note at tempo 32",
          [&] { return which() + " lasts " + std::to_string(n.length_ns) + " ns"; });
    // The sounding part may be zero, but it never runs past the end of its entry.
    check(n.sounding_ns >= 0 && n.sounding_ns <= n.length_ns, "the sounding part is part of the entry", [&] {
      return which() + ": sounds " + std::to_string(n.sounding_ns) + " of " + std::to_string(n.length_ns) + " ns";
    });
    // Zero is allowed as a pitch. Only a negative, NaN or infinite value fails.
    check(std::isfinite(n.freq_hz) && n.freq_hz >= 0, "a pitch is finite and not negative",
          [&] { return which() + " at " + std::to_string(n.freq_hz) + " Hz"; });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  SoundSettings settings;
  // Using `<=` lets an empty last line be read as a tune too. For example, "A\n" gives "A" and
  // then "", and an empty input gives one empty tune.
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view tune = input.substr(start, end - start);
    start = end + 1;
    // This is a snapshot taken because parseTune updates `settings` in place. A rejection is then
    // checked against it.
    const SoundSettings before = settings;
    try {
      checkNotes(playden::parseTune(tune, settings), tune);
    } catch (const RunError& e) {
      check(e.code() == playden::error_code::kIllegalFunctionCall, "a bad tune is error 5, illegal function call",
            [&] { return quoted(tune) + " raised " + std::to_string(e.code()); });
      check(same(settings, before), "a rejected tune changes no setting", [&] { return quoted(tune); });
    } catch (const std::exception& e) {
      broken("the tune reader raises run-time errors only", quoted(tune) + ": " + e.what());
    }
    checkSettingsInRange(settings, tune);
  }
  return 0;
}
