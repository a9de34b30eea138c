// The program's frame: construction, built-in data, files, the command line, children, errors and
// the end.
#include <cstdio>

#include "services/host_interface.h"
#include "services/services.h"
#include "services/sound_access.h"

namespace playden {

// Seed 0 makes every run draw the same numbers until randomize reseeds from the host's time of
// day.
Services::Services(HostInterface& host, BuiltinData data) : host_(host), console_(host.console()), data_(data) {
  random_.seed(0);
}

void Services::randomize() { random_.seed(host_.timeOfDaySeed()); }

namespace {
[[noreturn]] void typeMismatch() { throw RunError(error_code::kTypeMismatch, "built-in data item of another kind"); }
}  // namespace

// Data is one sequence: integers in ints, and other items in others with their positions in it. If
// the next other item's position equals data_pos_, it is due; otherwise the next integer is. So
// ints {5, 7} with an other item at position 1 give 5, that item, then 7. Null means an integer is
// due.
const DataItem* Services::nextDataItem() const {
  const auto others = data_.others;
  if (data_other_pos_ < others.size() && others[data_other_pos_].position == data_pos_) return &others[data_other_pos_];
  if (data_int_pos_ >= data_.ints.size()) throw RunError(error_code::kOutOfData);
  return nullptr;
}

int16_t Services::dataInt() {
  const DataItem* item = nextDataItem();
  if (item == nullptr) {
    ++data_pos_;
    return data_.ints[data_int_pos_++];
  }
  // Text where a number is wanted is a type mismatch; a real is rounded by realToInteger, halves
  // to even, with overflow outside -32768..32767.
  if (item->text != nullptr) typeMismatch();
  ++data_pos_;
  ++data_other_pos_;
  return realToInteger(item->real_value);
}

float Services::dataReal() {
  const DataItem* item = nextDataItem();
  if (item == nullptr) {
    ++data_pos_;
    // Integers convert to float exactly, since every int16_t value fits in a float's precision.
    return data_.ints[data_int_pos_++];
  }
  if (item->text != nullptr) typeMismatch();
  ++data_pos_;
  ++data_other_pos_;
  return item->real_value;
}

std::string Services::dataText() {
  const DataItem* item = nextDataItem();
  // A due integer here is a type mismatch; an exhausted sequence has already thrown out of data.
  if (item == nullptr || item->text == nullptr) typeMismatch();
  ++data_pos_;
  ++data_other_pos_;
  return item->text;
}

// Each file call below checks the name before the host sees it: an empty name, slashes, . and ..,
// and NUL bytes raise a bad file name.
void Services::checkBareName(std::string_view bare_name) {
  // Files are named by bare name only, and the host finds them: a name cannot reach elsewhere.
  if (bare_name.empty() || bare_name.find('/') != std::string_view::npos || bare_name == "." || bare_name == ".." ||
      bare_name.find('\0') != std::string_view::npos) {
    raiseError(error_code::kBadFileName);
  }
}

TextFile Services::openTextFile(std::string_view bare_name) {
  checkBareName(bare_name);
  return TextFile::fromBytes(host_.readWordFile(bare_name));
}

bool Services::wordFileExists(std::string_view bare_name) {
  checkBareName(bare_name);
  return host_.hasWordFile(bare_name);
}

std::string Services::wordFileBytes(std::string_view bare_name) {
  checkBareName(bare_name);
  return host_.readWordFile(bare_name);
}

WordFileWritten Services::writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) {
  checkBareName(bare_name);
  return host_.writeWordFile(bare_name, bytes, how);
}

std::string Services::wordFileWriteFault(std::string_view bare_name) {
  checkBareName(bare_name);
  return host_.wordFileWriteFault(bare_name);
}

void Services::removeWordFileLeftovers() { host_.removeWordFileLeftovers(); }

void Services::setUnsavedWork(bool unsaved) { console_.unsaved_work.store(unsaved ? 1 : 0, std::memory_order_release); }

std::string Services::commandTail() {
  const std::string tail = host_.commandLineTail();
  const std::size_t start = tail.find_first_not_of(" \t");
  // Leading spaces and tabs are dropped; a tail of only blanks gives an empty string.
  return start == std::string::npos ? std::string{} : tail.substr(start);
}

int Services::runChild(const std::string& command_line) {
  pollPoint();
  const int status = host_.runChild(command_line);
  pollPoint();
  return status;
}

void Services::raiseError(int code) { throw RunError(code); }
void Services::raiseError(int code, const std::string& detail) { throw RunError(code, detail); }

void Services::end() { throw ProgramEnd{0}; }
void Services::endAll() {
  // The programs that ran this one end at their next polling point; nothing waits on the console
  // meanwhile, since they wait for this one.
  console_.quit_requested.store(1, std::memory_order_release);
  console_.wake_seq.fetch_add(1, std::memory_order_release);
  throw ProgramEnd{0};
}
void Services::endAfterError() { throw ProgramEnd{1}; }

// A missing file names the editor to run, and any other code prints its number; either way the
// program ends with status 1.
void Services::endOnWordFileError(int code, std::string_view editor) {
  if (code == error_code::kFileNotFound) {
    std::string message = "Word File missing . . . run ";
    message += editor;
    printText(message);
  } else {
    printText("Error type ", false);
    printNumber(code, true);
  }
  endAfterError();
}

int runProgram(HostInterface& host, BuiltinData data, const std::function<void(Services&)>& program) {
  Services services(host, data);
  // Nothing of this program's sound, and none of its unsaved work, carries over into what runs next.
  struct LeaveNothingBehind {
    Services& services;
    // Runs on each return below, including those from the catch blocks, since the guard outlives
    // the try.
    ~LeaveNothingBehind() {
      soundOf(services).cut();
      services.setUnsavedWork(false);
      services.clearTouchAreas();
      services.offerKeys(std::span<const uint16_t>{});
      services.textEntry(0, 0, 0);
    }
  } leave_nothing_behind{services};
  try {
    program(services);
    // Exit statuses: 0 on returning, the ProgramEnd's status (0 for end and endAll, 1 for
    // endAfterError), and 1 for an unhandled error.
    return 0;
  } catch (const ProgramEnd& end) {
    return end.exit_status;
  } catch (const RunError& error) {
    // No handler took it: the message goes where the program was printing, and the program ends.
    try {
      // Starts a fresh line first unless the cursor is already in column 1.
      if (services.cursorColumn() > 1) services.printText("", true);
      services.printText(errorMessage(error.code()), true);
    } catch (...) {
    }
    // Failures while printing the message are swallowed, so the host still receives the report and
    // 1 is returned.
    host.reportUnhandledError(error.what());
    return 1;
  }
}

int runProgram(HostInterface& host, const ProgramEntry& program) {
  // An entry with no data function runs with empty built-in data.
  return runProgram(host, program.data != nullptr ? program.data() : BuiltinData{}, program.run);
}

}  // namespace playden
