// The virtual console: the PC hardware that the programs draw on, read keys from and make sound
// with, modelled as one fixed-size plain struct. It may live in shared memory and be used by a
// launcher and its child at once, so it holds no pointers and only lock-free atomics.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "services/atomic_field.h"
#include "services/keys.h"
#include "services/layer_private.h"

namespace playden {

enum class VideoMode : uint8_t { Text40 = 0, Text80 = 1, Graphics = 2 };

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kTextRows = 25;
constexpr int kMaxTextColumns = 80;
constexpr int kCellSize = 8;

// The type-ahead buffer holds key codes as services/keys.h defines them.
constexpr int kKeyRingSize = 16;  // the PC's BIOS buffer held 15 keys; one slot stays free

// One scheduled sound of the speaker: a square wave from start_ns to end_ns on the console clock,
// at the pitch the PC's timer makes with pit_divisor (1193182 / divisor Hz); freq_hz is the pitch
// asked for. freq_hz 0 is silence.
struct SpeakerEvent {
  int64_t start_ns;
  int64_t end_ns;
  uint32_t freq_hz;
  uint32_t pit_divisor;
};
constexpr int kSpeakerRingSize = 512;
constexpr int kMaxTouchAreas = 48;
constexpr int kMaxOfferedKeys = 48;

struct Console {
  static constexpr uint32_t kMagic = 0x4e454450;  // "PDEN"
  static constexpr uint32_t kLayoutVersion = 2;

  uint32_t magic;
  uint32_t layout_version;

  // Video: mode, registers and memory.
  VideoMode mode;
  uint8_t gfx_background;  // 0-15; 16-32 are accepted and shown modulo 16
  uint8_t gfx_palette;     // 0 or 1
  uint8_t text_foreground;
  uint8_t text_background;
  uint8_t text_border;
  uint8_t cursor_row;                           // 0-based
  uint8_t cursor_col;                           // 0-based; equal to the width while a wrap is pending
  uint8_t pixels[kScreenHeight][kScreenWidth];  // colour numbers 0-3
  struct alignas(2) Cell {                      // aligned so that a cell is read and written whole, atomically
    uint8_t ch;
    uint8_t attr;  // foreground in the low nibble, background in the high nibble
  } cells[kTextRows][kMaxTextColumns];
  // Bumped after every change of video state, so a host redraws only when something changed.
  std::atomic<uint32_t> screen_seq;
  // Pixels of pictures and lines that fell outside the screen and were clipped. The programs
  // never draw there; the tests hold them to it.
  uint32_t clipped_pixels;

  // Keyboard type-ahead buffer: single producer (the host), single consumer (the program).
  std::atomic<uint32_t> key_head;  // next slot to read
  std::atomic<uint32_t> key_tail;  // next slot to write
  uint16_t key_ring[kKeyRingSize];
  // Bumped whenever a key arrives or a quit is requested; a waiting program sleeps on it.
  std::atomic<uint32_t> wake_seq;

  // Clock: the tick counter is derived from one start point, never accumulated.
  int64_t epoch_ns;                    // monotonic time of tick 0 (window host)
  std::atomic<int64_t> virtual_ns;     // elapsed time in virtual time (headless host)
  std::atomic<uint32_t> virtual_time;  // nonzero: the clock is virtual_ns, not the monotonic clock

  // Speaker timeline written by the sound service, played by the host.
  std::atomic<uint64_t> speaker_written;  // events ever written; slot = index % kSpeakerRingSize
  SpeakerEvent speaker[kSpeakerRingSize];

  std::atomic<uint32_t> quit_requested;
  // Nonzero while the running program holds work that ending it now would lose (an edited list
  // not yet saved): closing the window then asks it (keys::kClose) instead of ending it.
  std::atomic<uint32_t> unsaved_work;

  // What a touch screen or a mouse may do on the screen now, set by the program (Services::
  // touchCells and the like) and read by the hosts: the places a tap or click types a key at,
  // in pixels of the screen as drawn (640 across on the 80-column screen, else 320), each as
  // x | y << 16, width | height << 16, key; the keys a touch screen's key row offers (none: the
  // host's own choice); and the text cells a word is typed into (row | column << 8 | cells << 16,
  // from 1; 0: none), over which a touch screen shows a field that opens its keyboard.
  std::atomic<uint32_t> touch_area_count;
  std::atomic<uint32_t> touch_areas[kMaxTouchAreas][3];
  std::atomic<uint32_t> offered_key_count;
  std::atomic<uint32_t> offered_keys[kMaxOfferedKeys];
  std::atomic<uint32_t> text_entry;
  // Bumped after each change of the above.
  std::atomic<uint32_t> touch_seq;
};

static_assert(std::is_standard_layout_v<Console>);
static_assert(std::is_trivially_destructible_v<Console>);
static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<int64_t>::is_always_lock_free);
static_assert(std::atomic<uint64_t>::is_always_lock_free);
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
static_assert(kAtomicField<Console::Cell>);

// The video state (mode, colour registers, pixels, cells) is drawn by the program's thread while
// the window's thread, or the launcher's window while a child draws, reads it to show it. So
// every write to it, and every read from a thread that does not draw, is atomic. Relaxed is
// enough: a frame read half way through a change is drawn again, since the change ends by moving
// screen_seq on. The drawing thread may read what it drew itself plainly. Inlined even in an
// unoptimised build: every pixel drawn passes here.
template <typename T>
[[gnu::always_inline]] inline void videoStore(T& field, T value) {
  atomicStore(field, value, FieldOrder::Relaxed);
}
template <typename T>
[[gnu::always_inline]] inline T videoLoad(const T& field) {
  return atomicLoad(field, FieldOrder::Relaxed);
}

// Puts a console into its power-on state: 80-column text, cleared, default colours, empty buffers.
void resetConsole(Console& console);

// The attribute of text printed now: the text foreground and background colours.
uint8_t textAttribute(const Console& console);

// Moves the screen up one text row (eight pixel rows on the graphics screen); the new bottom row
// is blank.
void scrollUp(Console& console);

// Text columns of the screen showing now: 80 on the 80-column text screen, else 40.
int textColumns(const Console& console);
// Draws a character into text cell (row, column), both from 0: white on the background on the
// graphics screen, in the text colours on a text screen.
void putGlyph(Console& console, int row, int column, uint8_t ch);
// Moves the cursor to the start of the next row, scrolling the screen up from the last row.
void newLine(Console& console);
// Prints a character at the cursor and moves it on. A character printed in the last column
// leaves the cursor past the row's end; the next one then goes to the start of the next row.
void printChar(Console& console, uint8_t ch);

}  // namespace playden
