// Program code as it should be: the services' one face and the standard library. It must
// compile, so that a refusal of the other files here is never a broken command line.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "services/charset.h"
#include "services/services.h"

namespace playden {
void cleanProgram(Services& sv) {
  std::vector<std::string> words = {"sun", "cat"};
  std::sort(words.begin(), words.end());
  sv.printText(pc("café ") + words.front());
  if (sv.readKey() == keys::kEsc) sv.end();
  sv.tickCounterWait(2);
  static constexpr std::string_view kParts[] = {"MB T120 L8 CDE", "MB T120 L8 FGA"};
  sv.startBackgroundMusic(kParts, 2);
  sv.stopBackgroundMusic();
}
}  // namespace playden
