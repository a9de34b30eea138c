// The interface every host implements. A host brings the console to life: it owns the clock,
// wakes a waiting program when a key comes and runs child programs. The window host shows the
// console in a window; the headless host runs it in virtual time for tests and tools. The hosts
// themselves live in services/host/, above this layer; the services layer knows only this face.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/console.h"
#include "services/layer_private.h"
#include "services/text_file.h"

namespace playden {

// Why a program is idle: tests may act differently when it waits for a key.
enum class IdleReason : uint8_t { KeyPoll, TickWait, SoundWait };

class HostInterface {
 public:
  virtual ~HostInterface() = default;

  virtual Console& console() = 0;

  // Nanoseconds since the console's tick 0.
  virtual int64_t nowNs() = 0;

  // Blocks until deadline_ns (console time), or earlier when a key arrives or a quit is requested.
  // The headless host advances its virtual time instead of sleeping.
  virtual void idleUntil(int64_t deadline_ns, IdleReason reason) = 0;

  // Called at every polling point of the program, after the services' own work.
  virtual void onPollPoint() {}

  // Runs a command line through the system's command interpreter and waits for it; returns its
  // exit status (non-zero for any failure, a crash included).
  virtual int runChild(const std::string& command_line) = 0;

  // The text after the program's name on its command line, as given.
  virtual std::string commandLineTail() = 0;

  // A seed taken from the time of day (seedFromTimeOfDay, services/host/child_rules.h, on the hosts
  // with a real clock; the headless host's is a test's).
  virtual uint32_t timeOfDaySeed() = 0;

  // The bytes of the word file a program names by `bare_name` (already checked to hold no
  // folder), from wherever this host keeps files. A file it cannot give is error 53 (RunError),
  // with the reason in the detail.
  virtual std::string readWordFile(std::string_view bare_name) = 0;
  // Whether anything stands under that name (in any case), word file or not.
  virtual bool hasWordFile(std::string_view bare_name) = 0;
  // Writes `bytes` as the word file, as one step: the old contents stay whole until the new ones
  // are complete. WordFileWrite::Replace keeps the old contents as the backup backupName(NAME)
  // (services/word_lists.h: TILE1.BAK) where the host can; WordFileWrite::CreateOnly writes only
  // where nothing stands under the name yet. A file it cannot write is error 75 (RunError) with
  // the reason in the detail (for CreateOnly, a name already taken), and the old file is untouched.
  // The browser host's one difference: a list the browser's storage refuses (full, a private
  // window) is error 75 and the storage keeps the old list, but the page holds the refused list in
  // the tab (its session storage, over a reload too) and from then on gives it to every reader in
  // that tab, the games and the editors, until it is exported or saved: nothing typed is lost.
  virtual WordFileWritten writeWordFile(std::string_view bare_name, std::string_view bytes, WordFileWrite how) = 0;
  // Why the word file under that name could never be replaced (it is a link, read-only, not a
  // plain file), or "" when nothing stands in the way: an editor asks before it lets anyone type.
  virtual std::string wordFileWriteFault(std::string_view bare_name) {
    (void)bare_name;
    return {};
  }
  // Removes what writers of word files left behind where they were stopped half way (new files
  // under hidden names of processes that no longer run), where this host keeps word files.
  virtual void removeWordFileLeftovers() {}

  // An error nobody handled, after its message has been printed on the screen.
  virtual void reportUnhandledError(const std::string& message) { (void)message; }
};

}  // namespace playden
