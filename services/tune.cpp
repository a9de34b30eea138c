/*
 * Reads tune strings into timed notes and pauses. parseTune hands TuneReader a copy of the
 * caller's settings. The reader walks the string one command at a time, changing that copy and
 * appending notes. The copy is written back only after read returns, so an error thrown partway
 * leaves the caller's settings as they were. Each note takes its length and articulation from the
 * settings in force when it is read, so a command affects only the notes after it. Any bad command
 * or value throws RunError as an illegal function call, with the command's position counted from
 * 1.
 */
#include "services/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "services/errors.h"

namespace playden {

namespace {

constexpr int kMinTempo = 32, kMaxTempo = 255;
constexpr int kMinOctave = 0, kMaxOctave = 6;
constexpr int kMinLength = 1, kMaxLength = 64;

class TuneReader {
 public:
  TuneReader(std::string_view tune, SoundSettings& settings) : tune_(tune), s_(settings) {}

  // skipBlanks returns false once only blanks remain. `at` keeps the command's own position for
  // error messages, since pos_ has moved past it by the time a value is checked.
  std::vector<TuneNote> read() {
    std::vector<TuneNote> notes;
    while (skipBlanks()) {
      const std::size_t at = pos_;
      const char c = upper(tune_[pos_++]);
      switch (c) {
        case 'T': s_.tempo = number(at, "tempo", kMinTempo, kMaxTempo); break;
        case 'O': s_.octave = number(at, "octave", kMinOctave, kMaxOctave); break;
        case 'L': s_.default_length = number(at, "length", kMinLength, kMaxLength); break;
        case '<': shiftOctave(at, -1); break;
        case '>': shiftOctave(at, +1); break;
        case 'M': mode(at); break;
        // A pause must have its own digits, because number fails without them, whereas a note
        // falls back to the default length. It is given frequency 0.
        case 'P': {
          const int length = number(at, "pause length", kMinLength, kMaxLength);
          notes.push_back(entry(length, dotted(), 0.0));
          break;
        }
        default:
          if (c >= 'A' && c <= 'G') {
            notes.push_back(note(at, c));
          } else {
            fail(at, "\"" + std::string(1, tune_[at]) + "\" is not a tune command");
          }
      }
    }
    return notes;
  }

 private:
  static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // Positions in the message count from 1: a bad first character, at 0, is reported at position 1.
  [[noreturn]] void fail(std::size_t at, const std::string& what) const {
    throw RunError(error_code::kIllegalFunctionCall,
                   "tune \"" + std::string(tune_) + "\" at position " + std::to_string(at + 1) + ": " + what);
  }

  bool skipBlanks() {
    while (pos_ < tune_.size() && (tune_[pos_] == ' ' || tune_[pos_] == '\t')) ++pos_;
    return pos_ < tune_.size();
  }

  bool digitFollows() const { return pos_ < tune_.size() && isDigit(tune_[pos_]); }

  // number requires at least one digit. value reads all the digits that follow and checks the
  // range.
  int number(std::size_t at, const char* what, int low, int high) {
    if (!digitFollows()) fail(at, std::string(what) + " needs a number");
    return value(at, what, low, high);
  }

  int value(std::size_t at, const char* what, int low, int high) {
    long n = 0;
    while (digitFollows()) {
      // Capping at 1000000 keeps a long run of digits from overflowing while still failing the
      // range check. For example, "T99999999" reports tempo 1000000.
      n = std::min(n * 10 + (tune_[pos_++] - '0'), 1000000L);  // large enough to be out of range
    }
    if (n < low || n > high) {
      fail(at, std::string(what) + " " + std::to_string(n) + " is outside " + std::to_string(low) + " to " +
                   std::to_string(high));
    }
    return static_cast<int>(n);
  }

  bool dotted() {
    if (pos_ < tune_.size() && tune_[pos_] == '.') {
      ++pos_;
      return true;
    }
    return false;
  }

  void shiftOctave(std::size_t at, int by) {
    const int octave = s_.octave + by;
    // At octave 6, '>' fails with "octave 7"; at octave 0, '<' fails with "octave -1".
    if (octave < kMinOctave || octave > kMaxOctave) fail(at, "octave " + std::to_string(octave) + " is outside 0 to 6");
    s_.octave = octave;
  }

  void mode(std::size_t at) {
    // The end of the string reads as '\0' and falls to the error. pos_ moves past the mode letter
    // only after it matched, since fail throws.
    const char c = pos_ < tune_.size() ? upper(tune_[pos_]) : '\0';
    switch (c) {
      case 'B': s_.background = true; break;
      case 'F': s_.background = false; break;
      case 'N': s_.articulation = Articulation::Normal; break;
      case 'L': s_.articulation = Articulation::Legato; break;
      case 'S': s_.articulation = Articulation::Staccato; break;
      default: fail(at, "M must be followed by B, F, N, L or S");
    }
    ++pos_;
  }

  TuneNote note(std::size_t at, char letter) {
    // Semitones above C of the letters A to G.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};
    // A flat C gives -1 and a sharp B gives 12; the frequency formula carries these across the
    // octave boundary.
    int semitone = kSemitone[letter - 'A'];
    if (pos_ < tune_.size() && (tune_[pos_] == '#' || tune_[pos_] == '+')) {
      ++semitone;
      ++pos_;
    } else if (pos_ < tune_.size() && tune_[pos_] == '-') {
      --semitone;
      ++pos_;
    }
    const int length = digitFollows() ? value(at, "note length", kMinLength, kMaxLength) : s_.default_length;
    const bool dot = dotted();
    // Equal temperament; octave 3 begins at middle C and its A is 440 Hz.
    const double freq_hz = 440.0 * std::exp2((12 * s_.octave + semitone - 45) / 12.0);
    return entry(length, dot, freq_hz);
  }

  TuneNote entry(int length, bool dot, double freq_hz) const {
    // A note of length n at tempo t lasts 240 / (n t) seconds, half as long again when dotted.
    const double length_ns = 240e9 / (static_cast<double>(length) * s_.tempo) * (dot ? 1.5 : 1.0);
    double share = 7.0 / 8.0;
    if (s_.articulation == Articulation::Legato) share = 1.0;
    if (s_.articulation == Articulation::Staccato) share = 3.0 / 4.0;
    return {std::llround(length_ns), std::llround(length_ns * share), freq_hz, s_.background};
  }

  std::string_view tune_;
  SoundSettings& s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<TuneNote> parseTune(std::string_view tune, SoundSettings& settings) {
  SoundSettings next = settings;
  std::vector<TuneNote> notes = TuneReader(tune, next).read();
  settings = next;
  return notes;
}

}  // namespace playden
