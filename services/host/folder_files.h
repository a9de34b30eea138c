// Word files read from a folder of the machine, for the hosts that have one: the window host reads
// the current folder, the headless host the folder a test gives it. Programs name a word file by
// its bare name and get its bytes through the host; only this file opens it.
#pragma once

#include <string>
#include <string_view>

#include "services/host/host_layer.h"
#include "services/text_file.h"
#include "services/word_lists.h"

namespace playden {

// Whether two file names are the same without regard to case, as the games take them.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Finds `bare_name` in `directory`: the exact name, else the one entry whose name matches it
// without regard to case. Returns the path, or "" if there is none.
std::string findFileIgnoringCase(const std::string& directory, std::string_view bare_name);

// The bytes of the word file `bare_name` in `folder` (found as above), at most
// TextFile::kMaxFileBytes of them and one more where the file goes on beyond. A missing or unreadable file, and
// anything that is not a regular file (a folder, a pipe, a device), is error 53 with the reason in its detail.
std::string readFolderFile(const std::string& folder, std::string_view bare_name);

// Writes `bytes` as the word file `bare_name` in `folder` (under the name it has there, in
// whatever case): into a new file beside it, flushed to the disk, then renamed over it, so that a
// failure at any point leaves the old file as it was. With WordFileWrite::Replace the old contents
// are first kept as the backup backupName(NAME) (TILE1.BAK for TILE1.WRD), replacing an older backup
// unless that one is read-only; with WordFileWrite::CreateOnly nothing may stand under the name.
// Failures are error 75 with the reason in the detail (folderFileWriteFault's among them).
WordFileWritten writeFolderFile(const std::string& folder, std::string_view bare_name, std::string_view bytes,
                                WordFileWrite how);
// Why the word file `bare_name` in `folder` could never be replaced: it is a link, not a plain
// file, or read-only for everyone; "" when nothing stands in the way (or no file stands there).
std::string folderFileWriteFault(const std::string& folder, std::string_view bare_name);

// --- The steps of writing a file whole, for any writer of word files ---------------------------
// A new file is written under a hidden name of its own, in the same folder so that the rename into
// place cannot cross file systems, flushed, and only then renamed: no name ever shows half a file.

// The hidden name under which this process writes the new file `name`: ".NAME.playden-PID".
std::string newFileName(std::string_view name);
// The process that writes the file of such a hidden name, or 0 when `name` is not one.
long newFileWriter(std::string_view name);
// Writes `bytes` as the new file `path` (one left there by an earlier run is replaced), flushed to
// the disk. False, with the reason in `why` and nothing left behind, when it cannot.
bool writeNewFile(const std::string& path, std::string_view bytes, std::string& why);
// Renames `temporary` to `to` unless something stands there by now, which is never overwritten
// (file systems without an exclusive rename take a hard link); `temporary` is gone either way.
enum class Placed { Done, AlreadyThere, Failed };
Placed placeNew(const std::string& temporary, const std::string& to);
// Removes the new files that writers stopped half way left in `folder`: those of processes that
// no longer run. A writer still running keeps its own.
void removeNewFileLeftovers(const std::string& folder);
// Flushes the folder itself, so that the renames in it reach the disk too.
void syncFolder(const std::string& folder);

}  // namespace playden
