// The sample word lists the editors put into an empty list (F3): the files of words/, the same
// ones the package installs as a user's first lists and the page serves, built in byte for byte
// (wordedit/make_samples.cmake writes them into the build).
#pragma once

#include <span>
#include <string_view>

namespace playden {

struct SampleList {
  std::string_view name;   // "TILE1.WRD", as words/ names it
  std::string_view bytes;  // the file, as it is
};

// Every sample list, by rising name.
std::span<const SampleList> sampleLists();

}  // namespace playden
