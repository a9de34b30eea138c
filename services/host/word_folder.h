// The user's own word folder: where `playden` runs the launcher, so that the word files a parent
// edits live in the home folder and survive every upgrade of the package.
#pragma once

#include "services/host/host_layer.h"

#include <string>
#include <vector>

namespace playden {

// $XDG_DATA_HOME/playden/words, or $HOME/.local/share/playden/words when XDG_DATA_HOME is unset,
// empty or not an absolute path. The arguments are the variables' values (nullptr when unset).
// Returns "" and sets `error` when neither gives a folder.
std::string userWordFolder(const char* xdg_data_home, const char* home, std::string& error);

// Makes `folder` (and the folders above it) when missing, then copies into it each sample file
// of `samples` that it lacks by name. A file already there is never written, whatever it holds,
// and nothing is ever removed. `copied` gets the names copied. Returns false with `error` set
// when the folder cannot be made; a sample that cannot be copied is named in `error` while the
// others are still copied (the result is then false too).
bool fillWordFolder(const std::string& folder, const std::string& samples, std::vector<std::string>& copied,
                    std::string& error);

}  // namespace playden
