/*
 * Checks the number conversions that Services offers. Text is read as the longest number at its
 * start. Reals are rounded to sixteen-bit integers, with halves going to the even neighbour, and a
 * value outside that range raises a RunError for overflow. Printed numbers get a sign place and
 * one blank after them.
 */
#include <gtest/gtest.h>

#include "services/services.h"

namespace playden {
namespace {

TEST(Numbers, TextToNumberTakesTheLongestNumberAtTheStart) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"2.6", 2.6f},       {"4.4", 4.4f}, {"", 0.0f},      {" 12abc", 12.0f}, {"1e3", 1000.0f},
               {"-0.5", -0.5f},     {"abc", 0.0f}, {"  -3", -3.0f}, {".5x", 0.5f},     {"7E", 7.0f},
               {"1.5e+2z", 150.0f}, {"-", 0.0f},   {"+4", 4.0f},    {"\t9", 9.0f}};
  // Each case expects leading blanks or a tab to be skipped and reading to stop at the first
  // character that cannot extend the number, so "7E" gives 7 and "-" gives 0.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Services::textToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, RealToIntegerRoundsToNearestAndHalvesToEven) {
  const struct {
    double value;
    int nearest, whole;
  } cases[] = {{2.6, 3, 2},
               {4.4, 4, 4},
               {-0.5, 0, -1},
               {0.5, 0, 0},
               {1.5, 2, 1},
               {2.5, 2, 2},
               {-2.6, -3, -3},
               {16.5, 16, 16},
               {32767.4, 32767, 32767},
               {-32768, -32768, -32768}};
  // wholePart takes the floor where realToInteger takes the nearest value, so -0.5 gives -1
  // against 0.
  for (const auto& c : cases) {
    EXPECT_EQ(Services::realToInteger(c.value), c.nearest) << c.value;
    EXPECT_EQ(Services::wholePart(c.value), c.whole) << c.value;
  }
}

TEST(Numbers, RealToIntegerOutsideSixteenBitsIsAnOverflowError) {
  for (double v : {32767.6, -32768.6, 1e9, -1e30}) {
    try {
      Services::realToInteger(v);
      ADD_FAILURE() << v << " did not overflow";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), error_code::kOverflow);
    }
  }
}

TEST(Numbers, PrintedNumbersHaveASignPlaceAndOneTrailingBlank) {
  EXPECT_EQ(Services::formatNumber(3), " 3 ");
  EXPECT_EQ(Services::formatNumber(-12), "-12 ");
  EXPECT_EQ(Services::formatNumber(0), " 0 ");
  EXPECT_EQ(Services::formatNumber(0.5), " .5 ");
  EXPECT_EQ(Services::formatNumber(62), " 62 ");
  EXPECT_EQ(Services::formatNumber(2.25), " 2.25 ");
}

}  // namespace
}  // namespace playden
