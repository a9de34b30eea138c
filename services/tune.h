// Tune strings: the music notation the programs write their tunes in, read into notes and pauses
// with exact lengths. The sound service plays what this reads.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace playden {

enum class Articulation { Normal, Legato, Staccato };

// The settings kept from one request to the next, with their values at program start.
struct SoundSettings {
  bool background = false;
  int tempo = 120;         // quarter notes per minute, 32-255
  int octave = 4;          // 0-6
  int default_length = 4;  // 1-64: a length n is 1/n of a whole note
  Articulation articulation = Articulation::Normal;
};

// A note or pause read from a tune string.
struct TuneNote {
  int64_t length_ns;    // the whole entry, articulation gap included
  int64_t sounding_ns;  // the part that sounds
  double freq_hz;       // 0 for a pause
  bool background;      // the mode in force for this note
};

// Reads a tune string, applying its commands to `settings`; returns its notes and pauses in
// order. A command or value the notation does not have is an illegal function call, raised
// before anything has changed.
//   T n tempo 32-255 | O n octave 0-6 | L n default length 1-64 | < > octave down / up
//   MB MF background / foreground | MN ML MS normal / legato / staccato
//   A-G a note; then "#" or "+" sharp, "-" flat; then its own length 1-64; then "." dotted
//   P n a pause 1-64, "." dotted
// Blanks between commands are ignored; lower case is accepted.
std::vector<TuneNote> parseTune(std::string_view tune, SoundSettings& settings);

}  // namespace playden
