// Program code names a word file by its bare name through Services::openTextFile, and the host
// finds it; a word file is never opened by a path.
#include "services/services.h"

namespace playden {
void opensAPath() { TextFile::open("/etc/passwd"); }
}  // namespace playden
