// Reading the built-in data stream: integers and the reals and texts between them come in stream
// order, each read checks the kind of its item, and a failed read leaves the item to be read again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "services/host/headless_host.h"

namespace playden {
namespace {

// What one read gives: its value, or "error N" (the item stays where it was).
std::string read(Services& sv, char call) {
  std::ostringstream out;
  try {
    if (call == 'i') out << sv.dataInt();
    if (call == 'r') out << sv.dataReal();
    if (call == 't') out << '"' << sv.dataText() << '"';
  } catch (const RunError& e) {
    if (e.code() == error_code::kTypeMismatch) {
      EXPECT_EQ(e.detail(), "built-in data item of another kind");
    }
    return "error " + std::to_string(e.code());
  }
  return out.str();
}

struct Step {
  char call;  // 'i' dataInt, 'r' dataReal, 't' dataText
  const char* gives;
};

void expectReads(BuiltinData data, const std::vector<Step>& steps) {
  std::vector<std::string> got;
  HeadlessHost host;
  const int status = host.run(data, [&](Services& sv) {
    for (const Step& step : steps) got.push_back(read(sv, step.call));
  });
  EXPECT_EQ(status, 0);
  ASSERT_EQ(got.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(got[i], steps[i].gives) << "read " << i << " (" << steps[i].call << ")";
  }
}

TEST(BuiltinData, ItemsOfEveryKindAreReadInStreamOrderAndCheckedForKind) {
  // The stream: "A", 7, -3, 2.5, 40, "Hi", -1.5, 9, 3.0
  const int16_t ints[] = {7, -3, 40, 9};
  const DataItem others[] = {
      {0, 0.0f, "A"}, {3, 2.5f, nullptr}, {5, 0.0f, "Hi"}, {6, -1.5f, nullptr}, {8, 3.0f, nullptr},
  };
  const BuiltinData data{ints, others};
  EXPECT_EQ(data.size(), 9u);
  expectReads(data, {
                        {'i', "error 13"},  // a text is no number
                        {'r', "error 13"},
                        {'t', "\"A\""},
                        {'i', "7"},
                        {'r', "-3"},        // an integer read as a real
                        {'t', "error 13"},  // a real is no text
                        {'t', "error 13"},
                        {'i', "2"},  // a real read as an integer: nearest, halves to even
                        {'r', "40"},
                        {'t', "\"Hi\""},
                        {'i', "-2"},
                        {'t', "error 13"},  // nor is an integer
                        {'i', "9"},
                        {'r', "3"},
                        {'i', "error 4"},  // past the end
                        {'r', "error 4"},
                        {'t', "error 4"},
                    });
}

TEST(BuiltinData, AStreamOfOneKindOrNoneReadsToItsEnd) {
  const int16_t ints[] = {-32768, 32767};
  const DataItem texts[] = {{0, 0.0f, "x"}, {1, 0.0f, ""}};
  EXPECT_TRUE(BuiltinData{}.empty());
  expectReads({}, {{'i', "error 4"}, {'r', "error 4"}, {'t', "error 4"}});
  expectReads({ints, {}}, {{'t', "error 13"}, {'i', "-32768"}, {'i', "32767"}, {'i', "error 4"}});
  expectReads({{}, texts}, {{'t', "\"x\""}, {'i', "error 13"}, {'t', "\"\""}, {'t', "error 4"}});
}

}  // namespace
}  // namespace playden
