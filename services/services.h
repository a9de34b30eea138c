// The run-time services layer: every program asks the machine for everything through one
// Services object (screen and text, pictures and lines, keyboard, clock, sound, built-in data,
// text files, child programs and errors). It reads and writes the virtual console of its host.
#pragma once

#ifdef PLAYDEN_SOUND_LAYER
#error "the sound service sits below Services and reaches it only through its SoundPort"
#endif

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/builtin_data.h"
#include "services/errors.h"
#include "services/keys.h"
#include "services/random.h"
#include "services/sound.h"
#include "services/text_file.h"

namespace playden {

struct Console;
class HostInterface;
enum class IdleReason : uint8_t;

enum class PutMode { Copy, Xor };

class Services {
 public:
  explicit Services(HostInterface& host, BuiltinData data = {});
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // --- Screens and text ---------------------------------------------------------------
  // Switches to the 40- or 80-column text screen with the given colours, cleared.
  void textScreen(int columns, int foreground, int background, int border);
  void setTextColours(int foreground, int background, int border);
  // Switches to the 320 x 200 four-colour screen, cleared, cursor at row 1, column 1.
  void graphicsScreen();
  // Puts the display into the graphics mode directly, whatever a child left behind.
  void forceGraphicsMode();
  // Graphics screen colours: background 0-15 (16-32 accepted) and palette 0 or 1.
  void setColours(int background, int palette);
  // All background; cursor to row 1, column 1.
  void clearScreen();
  // Row 1-25, column 1-width; outside is an illegal function call.
  void cursor(int row, int column);
  int cursorColumn() const;
  int screenColumns() const;
  // Prints at the cursor; past the last column it goes on in the next row, past row 25 the screen
  // scrolls up. Text is in the PC character set.
  void printText(std::string_view text, bool end_line = true);
  // Prints at the cursor without leaving its row: what does not fit is cut at the screen's right
  // edge, and nothing wraps or scrolls. For words from word files, whose length nobody controls.
  void printInRow(std::string_view text);
  // A blank in place of the plus sign (or "-"), the digits, one trailing blank.
  void printNumber(double value, bool end_line = false);
  static std::string formatNumber(double value);

  // --- Pictures and lines ---------------------------------------------------------------
  void putPicture(int x, int y, std::span<const int16_t> picture, PutMode mode);
  void drawLine(int x1, int y1, int x2, int y2, int colour);

  // --- Keyboard -------------------------------------------------------------------------
  // No wait: the code of the next key in the type-ahead buffer (services/keys.h: a character's
  // code in the PC set, or kExtendedKey | the PC scan code), or keys::kNone when none waits.
  uint16_t readKey();
  // Polls until a key comes; its code.
  uint16_t waitKey();
  // Polls until a key comes or wait_ms milliseconds have passed: the key's code, or keys::kNone
  // at the deadline. Asleep in between, so a program that must act at a time of its own while it
  // waits for a key (a rival that moves on its own) wakes only for the key or the deadline.
  uint16_t waitKeyFor(int wait_ms);
  void flushKeyboard();

  // --- Taps and clicks ------------------------------------------------------------------
  // A tap on a touch screen, or a mouse click, on these text cells (row and column from 1) types
  // `key`; on the graphics screen the cells are the 8 x 8 pixel cells of the text there.
  void touchCells(int row, int column, int cells, uint16_t key);
  // The same for a box of pixels of the graphics screen.
  void touchPixels(int x, int y, int width, int height, uint16_t key);
  // Anywhere on the screen ("press a key"), where no other place is named.
  void touchAnywhere(uint16_t key);
  // No place types a key any more; every new screen (clearScreen) starts so.
  void clearTouchAreas();
  // The keys a touch screen's key row offers while the program takes them (none: the host's own
  // row); each call replaces the last.
  void offerKeys(std::initializer_list<uint16_t> keys);
  void offerKeys(std::span<const uint16_t> keys);
  // A word is typed into these text cells: a touch screen shows a field over them that opens its
  // own keyboard. cells 0: none.
  void textEntry(int row, int column, int cells);

  // --- Clock and waits ------------------------------------------------------------------
  uint8_t tickByte();
  uint32_t tickCount();
  // The clock's ticks in `ms` milliseconds, and the milliseconds `ticks` ticks take, each rounded
  // up: for a program that keeps time both ways (a pace in milliseconds, a race on the ticks).
  static uint32_t ticksInMs(int64_t ms);
  static int msOfTicks(uint32_t ticks);
  // The tick-counter wait: counts the changes of the tick byte and returns at the one that
  // passes `count_limit`, that is after count_limit + 1 changes: tickCounterWait(0) returns at the
  // next tick, tickCounterWait(1) at the second (between 1 and 2 ticks of time, by where in its
  // tick it was called). Every turn of it is a polling point.
  void tickCounterWait(int count_limit);
  // Waits delay_ms milliseconds, for paces finer than the tick; 0 is only a polling point.
  void delay(int delay_ms);
  // Delivers pending events and notices a closed window; every wait and poll passes here.
  void pollPoint();

  // --- Sound ----------------------------------------------------------------------------
  void playTune(std::string_view tune) { sound_.playTune(tune); }
  void playTone(int freq_hz, double duration_ticks) { sound_.playTone(freq_hz, duration_ticks); }
  // Background music in parts: plays the first part now, and each next one when the note queue
  // falls below `refill_threshold` entries, at a polling point between the program's steps, until
  // the last part is queued. The parts are the program's constants (they must outlive the music)
  // and set background mode themselves ("MB"). Music already queued keeps playing when the
  // refilling stops; it stops with stopBackgroundMusic(), or when the program ends.
  void startBackgroundMusic(std::span<const std::string_view> parts, int refill_threshold);
  // No further part is queued; what is queued plays out.
  void stopBackgroundMusic();

  // --- Numbers --------------------------------------------------------------------------
  void randomize();  // seed from the time of day
  float random() { return random_.next(); }
  static float textToNumber(std::string_view text);
  // Nearest integer (halves to even); a value outside -32768..32767 is an overflow error.
  static int16_t realToInteger(double value);
  // Whole part, rounding down.
  static int16_t wholePart(double value);

  // --- Built-in data --------------------------------------------------------------------
  int16_t dataInt();
  float dataReal();
  std::string dataText();
  template <std::size_t N>
  void dataPicture(int16_t (&picture)[N]) {
    for (auto& word : picture) word = dataInt();
  }
  // Pictures of one size, first to last.
  template <std::size_t Frames, std::size_t N>
  void dataPicture(int16_t (&pictures)[Frames][N]) {
    for (auto& picture : pictures) dataPicture(picture);
  }

  // --- Files, command line, children, errors --------------------------------------------
  TextFile openTextFile(std::string_view bare_name);
  // Whether anything stands under that bare name, a word file or not.
  bool wordFileExists(std::string_view bare_name);
  // The bytes of the word file as stored (error 53 where there is none), for an editor that
  // writes back what it did not change byte for byte (TextFileLayout).
  std::string wordFileBytes(std::string_view bare_name);
  // Writes the bytes as the word file of that bare name, as one step (HostInterface::writeWordFile).
  WordFileWritten writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how);
  // Why that word file could never be written (a link, read-only), or "".
  std::string wordFileWriteFault(std::string_view bare_name);
  // Removes what writers of word files stopped half way left behind, for a program that writes
  // word files to call as it starts.
  void removeWordFileLeftovers();
  // While set, closing the window does not end the program: it reads keys::kClose, asks about its
  // work, and ends with endAll() or goes on.
  void setUnsavedWork(bool unsaved);
  std::string commandTail();
  int runChild(const std::string& command_line);
  [[noreturn]] void raiseError(int code);
  [[noreturn]] void raiseError(int code, const std::string& detail);
  [[noreturn]] void end();
  // Ends this program and every program of the package, as closing the window does.
  [[noreturn]] void endAll();
  // Ends the program from its error handler: the screen stays as it is, and the program reports
  // failure, so that its message is kept on screen for a moment instead of wiped at once.
  [[noreturn]] void endAfterError();
  // The word games' error handler: a word file that is missing asks for the editor that makes
  // it ("Word File missing . . . run TILEEDIT"); any other error shows its code ("Error type
  // 62"); then the program ends after the error.
  [[noreturn]] void endOnWordFileError(int code, std::string_view editor);

 private:
  // The sound service's way back into this layer: the clock, the polling point, idle waits and
  // the speaker timeline, and nothing else.
  class SoundLink final : public SoundPort {
   public:
    explicit SoundLink(Services& services) : sv_(services) {}
    int64_t nowNs() override;
    void pollPoint() override;
    void idleUntil(int64_t deadline_ns) override;
    void writeSpeaker(const SpeakerEvent& event) override;

   private:
    Services& sv_;
  };

  friend class SoundAccess;  // the layer's own tools and tests: services/sound_access.h

  // The next built-in data item when it is a real or a text, nullptr when it is an integer;
  // out of data past the end.
  const DataItem* nextDataItem() const;
  void checkBareName(std::string_view bare_name);
  void idleUntil(int64_t deadline_ns, IdleReason reason);
  void queueNextMusicPart();
  int64_t nextTickNs();
  void touchScreen();

  HostInterface& host_;
  Console& console_;
  BuiltinData data_;
  std::size_t data_pos_ = 0;        // items read
  std::size_t data_int_pos_ = 0;    // of them integers
  std::size_t data_other_pos_ = 0;  // of them reals and texts
  bool clock_read_ = true;          // the program read the tick counter since its last empty key poll
  Random random_;
  SoundLink sound_link_{*this};
  Sound sound_{sound_link_};
  std::span<const std::string_view> music_parts_;
  std::size_t music_next_part_ = 0;  // index of the part the next refill queues
};

// Runs a program on a host: handles `end`, a closed window and an unhandled error (whose message
// goes to the screen and to the host). Whatever the program left queued on the speaker is cut
// when it ends, however it ends. Returns the exit status.
int runProgram(HostInterface& host, BuiltinData data, const std::function<void(Services&)>& program);

// One program of the package as the program table lists it (programs/program_table.h): every
// entry point and every host that runs a program reads it from there.
struct ProgramEntry {
  const char* name;   // "TILEHUNT", as a command line names it
  const char* usage;  // printed for --help after the name and version line
  BuiltinData (*data)();
  void (*run)(Services&);
};
int runProgram(HostInterface& host, const ProgramEntry& program);

}  // namespace playden
