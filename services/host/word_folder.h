// The user's own word folder: where `playden` runs the launcher, so that the word files a parent
// edits live in the home folder and survive every upgrade of the package.
#pragma once

#include <string>
#include <vector>

#include "services/host/host_layer.h"

namespace playden {

// Where the word folder lies: `folder` inside `base`, which must exist already. Only the part of
// `folder` below `base` is ever made.
struct WordFolderPlace {
  std::string base;
  std::string base_kind;  // "home folder": what the base is, for a message
  std::string folder;
};

// $XDG_DATA_HOME/playden/words, or $HOME/.local/share/playden/words when XDG_DATA_HOME is unset,
// empty or not an absolute path. The arguments are the variables' values (nullptr when unset).
// The base is the home folder, or XDG_DATA_HOME itself where it lies outside the home folder.
// Returns an empty place and sets `error` when neither variable gives a folder.
WordFolderPlace userWordFolder(const char* xdg_data_home, const char* home, std::string& error);

// What filling the word folder did.
struct WordFolderReport {
  std::string error;                 // why there is no folder to play in; "" when there is one
  std::vector<std::string> copied;   // the samples put in, by name
  std::vector<std::string> missing;  // the samples that could not be put in, each with why
};

// Makes the folder below its base when missing, then puts in each sample of `samples` that it
// lacks under any case of the name (a parent's `tile1.wrd` is the level's list), or that stands
// there as an empty file, which holds no list. Every other file is left as it is, and nothing
// is removed. A sample is written under a temporary name, flushed and then renamed into place,
// so a start cut short never leaves a partial word file. A sample that cannot be put in is named
// in `missing` and the others are still put in: the folder is there to play in all the same.
WordFolderReport fillWordFolder(const WordFolderPlace& place, const std::string& samples);

}  // namespace playden
