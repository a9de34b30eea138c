// The stream and header gentables makes of tables/sample.txt, read as a program reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/art.h"
#include "services/host/headless_host.h"
#include "tools_sample/tables.h"

namespace playden {
namespace {

namespace art = sample_art;

// The generated header's constants are checked when compiling, so a header out of step with the
// sample table breaks the build before any test runs.
static_assert(art::kDotWords == pictureWords(2, 1) && art::kDotFrames == 3);
static_assert(art::kBarWords == pictureWords(4, 1));
static_assert(art::kFloatFrames == 2);

// Packs one row as a picture one character high and as wide as the row, for comparison with what
// the stream yields. A packing error fails the test, but the words are still returned.
std::vector<int16_t> picture(const std::string& row) {
  std::string error;
  auto words = packArt({row}, static_cast<int>(row.size()), 1, error);
  EXPECT_EQ(error, "");
  return words;
}

// Copies a span into a vector so EXPECT_EQ can compare it with picture's result.
std::vector<int16_t> words(std::span<const int16_t> span) { return {span.begin(), span.end()}; }

// Reads the whole stream in table order; every read checks the kind of its item.
struct Loaded {
  int16_t ints[2] = {};
  std::string text;
  float reals[2] = {};
  art::Pictures art;
};

// The reads follow the table's order: two ints, the dot picture, the text, two reals, then bar and
// float_. A nonzero run status fails the test, but whatever was read is still returned.
Loaded load() {
  Loaded loaded;
  HeadlessHost host;
  const int status = host.run(sampleData(), [&](Services& sv) {
    for (auto& value : loaded.ints) value = sv.dataInt();
    sv.dataPicture(loaded.art.dot);
    loaded.text = sv.dataText();
    for (auto& value : loaded.reals) value = sv.dataReal();
    sv.dataPicture(loaded.art.bar);
    sv.dataPicture(loaded.art.float_);
  });
  EXPECT_EQ(status, 0);
  return loaded;
}

TEST(GeneratedTables, StreamHoldsEveryEntryInTableOrder) {
  const Loaded loaded = load();
  EXPECT_EQ(loaded.ints[0], 7);
  EXPECT_EQ(loaded.ints[1], -32768);
  EXPECT_EQ(loaded.text, "A1");
  EXPECT_EQ(loaded.reals[0], 1.0f);  // written without a decimal point
  EXPECT_EQ(loaded.reals[1], 2.5f);
  EXPECT_EQ(words(loaded.art.bar), picture("cccc"));
}

TEST(GeneratedTables, FramesAreFoundByGroupAndNumberFromOne) {
  const Loaded loaded = load();
  using art::Group;
  const struct {
    Group group;
    int number;
    std::string row;  // empty: no such frame
  } cases[] = {
      {Group::dot, 1, "cm"}, {Group::dot, 2, "mw"},    {Group::dot, 3, "w."},
      {Group::dot, 0, ""},   {Group::dot, 4, ""},      {Group::bar, 1, "cccc"},
      {Group::bar, 2, ""},   {Group::float_, 2, ".c"}, {Group::float_, -1, ""},
  };
  // Frames are numbered from 1. Zero, a negative number or one past the group's count gives an
  // empty frame. For example, dot has three frames, so frame 4 is empty.
  for (const auto& c : cases) {
    const auto frame = loaded.art.frame(c.group, c.number);
    if (c.row.empty()) {
      // The group is cast to int so the failure message can print it.
      EXPECT_TRUE(frame.empty()) << static_cast<int>(c.group) << " frame " << c.number;
    } else {
      EXPECT_EQ(words(frame), picture(c.row)) << static_cast<int>(c.group) << " frame " << c.number;
    }
  }
}

}  // namespace
}  // namespace playden
