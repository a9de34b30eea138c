/*
 * Runs services on headless hosts and reads back the screen, clock and keyboard they leave.
 * Pictures are packed two bits a pixel behind two header words, and are drawn with Copy or Xor.
 * Lines and pictures are clipped at the screen edges and the clipped pixels are counted. Text goes
 * into rows or wraps and scrolls, and a bad cursor or a raised error ends the run with a printed
 * message. The tests also cover the key buffer's limit, tick timing across the counter's byte
 * wrap, delays, and seeded random numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/art.h"
#include "services/charset.h"
#include "services/clock.h"
#include "services/host/headless_host.h"
#include "services/picture.h"

namespace playden {
namespace {

// Runs `body` on a fresh headless host and returns the host for reading the screen.
template <typename Body>
std::unique_ptr<HeadlessHost> runOn(Body body, const std::string& tail = {}) {
  // The host is returned by pointer so its screen and console can still be read after run returns;
  // run's status is ignored here.
  auto host = std::make_unique<HeadlessHost>(tail);
  host->run({}, [&](Services& sv) { body(sv); });
  return host;
}

std::vector<int16_t> art(const std::vector<std::string>& rows) {
  std::string error;
  // Width comes from the first row's length and height from the number of rows, so rows must not
  // be empty.
  auto picture = packArt(rows, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), error);
  EXPECT_EQ(error, "");
  return picture;
}

// The cases hold two words plus the data bytes halved, at two bits a pixel and whole bytes a row.
// For 5 by 3 that is 2 bytes a row, 6 bytes, 3 words: 5 in all.
TEST(Pictures, SizesFollowWholeBytesPerRow) {
  const struct {
    int width, height, words;
  } cases[] = {{4, 4, 4}, {32, 20, 82}, {32, 40, 162}, {128, 60, 962}, {160, 100, 2002}, {64, 20, 162}, {5, 3, 5}};
  for (const auto& c : cases) EXPECT_EQ(pictureWords(c.width, c.height), c.words) << c.width << "x" << c.height;
}

TEST(Pictures, WorkedExampleIsAFourByFourPictureOfColourTwo) {
  // The first word is 8 for a width of 4 pixels and the second is the height, 4. Each data word,
  // -21846, is 0xAAAA: bits 10 in every pixel, which is colour 2.
  const int16_t picture[] = {8, 4, -21846, -21846};
  EXPECT_EQ(art({"mmmm", "mmmm", "mmmm", "mmmm"}), std::vector<int16_t>(std::begin(picture), std::end(picture)));
  auto host = runOn([&](Services& sv) {
    sv.graphicsScreen();
    sv.putPicture(10, 20, picture, PutMode::Copy);
  });
  // Scans a one-pixel border around the 4 by 4 block as well, so any spill off the rectangle would
  // show.
  for (int y = 19; y <= 24; ++y) {
    for (int x = 9; x <= 14; ++x) {
      const bool inside = x >= 10 && x <= 13 && y >= 20 && y <= 23;
      EXPECT_EQ(host->pixel(x, y), inside ? 2 : 0) << x << "," << y;
    }
  }
}

TEST(Pictures, LeftmostPixelIsInTheHighBitsAndRowsStartOnNewBytes) {
  const auto picture = art({"cmw..", "w...c"});  // 5 pixels: two bytes a row
  ASSERT_EQ(picture.size(), 4u);
  // The first byte of each pair lands in the low half of the word, so the bytes 6C and 00 read as
  // 0x006C.
  EXPECT_EQ(static_cast<uint16_t>(picture[2]), 0x006C);  // bytes 6C (c m w .) and 00 (. pad)
  EXPECT_EQ(static_cast<uint16_t>(picture[3]), 0x40C0);  // bytes C0 (w . . .) and 40 (c pad)
}

TEST(Pictures, CopyErasesTheRectangleAndXorTwiceRestores) {
  const auto picture = art({"c.m.", "....", ".ww.", "m..c"});
  std::vector<int> before, after_copy, after_xor_twice, after_xor_self;
  HeadlessHost host;
  // Copies the 4 by 4 block at (x0, y0) straight from the console's pixel rows.
  auto snapshot = [&](Services&, int x0, int y0) {
    std::vector<int> pixels;
    for (int y = y0; y < y0 + 4; ++y)
      for (int x = x0; x < x0 + 4; ++x) pixels.push_back(host.console().pixels[y][x]);
    return pixels;
  };
  host.run({}, [&](Services& sv) {
    sv.graphicsScreen();
    // The diagonal passes through pixels (2,2) to (5,5), so the first Xor has coloured pixels
    // under it to mix with.
    sv.drawLine(0, 0, 20, 20, 3);  // something under the picture
    before = snapshot(sv, 2, 2);
    sv.putPicture(2, 2, picture, PutMode::Xor);
    sv.putPicture(2, 2, picture, PutMode::Xor);
    after_xor_twice = snapshot(sv, 2, 2);
    sv.putPicture(2, 2, picture, PutMode::Copy);
    after_copy = snapshot(sv, 2, 2);
    sv.putPicture(2, 2, picture, PutMode::Xor);
    after_xor_self = snapshot(sv, 2, 2);
  });
  EXPECT_EQ(after_xor_twice, before);
  // The letters c, m and w give colours 1, 2 and 3, and each dot gives 0, so Copy blanks the
  // line's pixels wherever the picture has a dot.
  EXPECT_EQ(after_copy, (std::vector<int>{1, 0, 2, 0, 0, 0, 0, 0, 0, 3, 3, 0, 2, 0, 0, 1}));
  EXPECT_EQ(after_xor_self, std::vector<int>(16, 0));
}

TEST(Lines, ALineDrawnTwiceCoversTheSamePixelsAndColourZeroRemovesExactlyIt) {
  const struct {
    int x1, y1, x2, y2;
  } lines[] = {{0, 0, 319, 199}, {300, 10, 5, 190}, {17, 50, 17, 3}, {40, 40, 90, 41}, {7, 7, 7, 7}, {90, 60, 40, 60}};
  for (const auto& l : lines) {
    HeadlessHost host;
    const auto& pixels = host.console().pixels;
    host.run({}, [&](Services& sv) {
      sv.graphicsScreen();
      // After the test line is erased with colour 0, the pixel where the two lines cross is blank
      // too, so this line is drawn again before the screen is compared with base.
      sv.drawLine(100, 0, 100, 199, 2);  // a crossing line that must survive
      std::vector<uint8_t> base(&pixels[0][0], &pixels[0][0] + 320 * 200);
      sv.drawLine(l.x1, l.y1, l.x2, l.y2, 1);
      EXPECT_EQ(pixels[l.y1][l.x1], 1);
      EXPECT_EQ(pixels[l.y2][l.x2], 1);
      std::vector<uint8_t> once(&pixels[0][0], &pixels[0][0] + 320 * 200);
      // The same endpoints given in reverse must set exactly the same pixels, or erasing one
      // direction would leave pixels of the other behind.
      sv.drawLine(l.x2, l.y2, l.x1, l.y1, 1);  // the same line, given the other way round
      EXPECT_EQ(std::vector<uint8_t>(&pixels[0][0], &pixels[0][0] + 320 * 200), once);
      sv.drawLine(l.x1, l.y1, l.x2, l.y2, 0);
      sv.drawLine(100, 0, 100, 199, 2);
      EXPECT_EQ(std::vector<uint8_t>(&pixels[0][0], &pixels[0][0] + 320 * 200), base);
    });
  }
}

TEST(Pictures, WhatFallsOutsideTheScreenIsClippedAndCounted) {
  const auto block = art(std::vector<std::string>(4, "wwww"));
  const struct {
    int x, y;
    uint32_t clipped;
    int on_screen;
  } cases[] = {{0, 0, 0, 16}, {318, 10, 8, 8}, {-1, 197, 4 + 3, 9}, {400, 400, 16, 0}};
  for (const auto& c : cases) {
    HeadlessHost host;
    host.run({}, [&](Services& sv) {
      sv.graphicsScreen();
      sv.putPicture(c.x, c.y, block, PutMode::Copy);
    });
    int drawn = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) drawn += host.pixel(x, y) == 3;
    EXPECT_EQ(host.console().clipped_pixels, c.clipped) << c.x << "," << c.y;
    EXPECT_EQ(drawn, c.on_screen) << c.x << "," << c.y;
  }
  // Lines: rows (drawn straight along), and a slanted one, at and past every edge.
  const struct {
    int x1, y1, x2, y2;
    uint32_t clipped;
    int on_screen;
  } lines[] = {{315, 0, 324, 0, 5, 5},  {2, 5, -3, 5, 3, 3},          {-10, 7, -2, 7, 9, 0}, {0, 200, 9, 200, 10, 0},
               {330, 0, 340, 0, 11, 0}, {-5, 199, 330, 199, 16, 320}, {315, 0, 324, 9, 5, 5}};
  for (const auto& l : lines) {
    HeadlessHost host;
    host.run({}, [&](Services& sv) {
      sv.graphicsScreen();
      sv.drawLine(l.x1, l.y1, l.x2, l.y2, 3);
    });
    int drawn = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) drawn += host.pixel(x, y) == 3;
    EXPECT_EQ(host.console().clipped_pixels, l.clipped) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    EXPECT_EQ(drawn, l.on_screen) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
  }
}

TEST(Text, PrintingInARowStopsAtTheScreensEdgeWithoutWrappingOrScrolling) {
  const auto host = runOn([](Services& sv) {
    sv.graphicsScreen();
    sv.cursor(25, 30);
    // This row has 40 columns, so from column 30 only 11 x's fit; the rest and the "more" that
    // follows are dropped.
    sv.printInRow(std::string(300, 'x'));
    sv.printInRow("more");
    sv.cursor(24, 1);
    sv.printInRow("short");
    // printInRow continues from where the last text ended on the same row, without ending the
    // line.
    sv.printInRow(" and on");
  });
  EXPECT_EQ(host->rowText(25), std::string(29, ' ') + std::string(11, 'x'));
  EXPECT_EQ(host->rowText(24), "short and on");
  EXPECT_EQ(host->rowText(23), "") << "nothing scrolled";
}

TEST(Text, GraphicsTextReplacesWholeCellsAndReadsBack) {
  const auto block = art(std::vector<std::string>(16, std::string(16, 'm')));
  auto host = runOn([&](Services& sv) {
    sv.graphicsScreen();
    // With 8-pixel cells, the 16 by 16 block at pixel (8, 8) spans rows 2 and 3 and columns 2 and
    // 3. "A " covers only the row 2 part, at pixels 8 to 15 down and 8 to 23 across.
    sv.putPicture(8, 8, block, PutMode::Copy);  // cells (2,2) to (3,3)
    sv.cursor(2, 2);
    sv.printText("A ", false);
    sv.cursor(5, 10);
    sv.printText(pc("Boxes ▓▓"));
  });
  EXPECT_EQ(host->textAt(2, 2, 2), "A ");
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 24; ++x) EXPECT_NE(host->pixel(x, y), 2) << x << "," << y;  // no magenta left
  }
  EXPECT_EQ(host->pixel(8, 16), 2);  // the row below is untouched
  // Printing starts at column 10, after 9 blank columns.
  EXPECT_EQ(host->rowText(5), "         " + pc("Boxes ▓▓"));
  EXPECT_EQ(host->console().cursor_row, 5);  // the line was ended
}

TEST(Text, PrintingWrapsPastTheLastColumnAndScrollsPastRow25) {
  auto host = runOn([&](Services& sv) {
    sv.textScreen(40, 3, 1, 1);
    sv.printText(std::string(40, 'a'));  // fills its row exactly: no empty row follows
    sv.printText("b");
    sv.cursor(25, 38);
    sv.printText("wrap!", false);  // runs past row 25 and scrolls
  });
  EXPECT_EQ(host->rowText(1), "b");  // the row of a's scrolled away; "b" came right below it
  // "wrap!" starts at column 38. "wra" fills columns 38 to 40, and "p!" goes to a new row, which
  // scrolls the screen up, so the first part now sits on row 24.
  EXPECT_EQ(host->rowText(24), std::string(37, ' ') + "wra");
  EXPECT_EQ(host->rowText(25), "p!");
}

TEST(Text, CursorOutsideTheScreenIsAnErrorWithItsOwnMessage) {
  const struct {
    int columns, row, column;
    bool ok;
  } cases[] = {{40, 1, 1, true},   {40, 25, 40, true}, {40, 0, 1, false},  {40, 26, 1, false},
               {40, 1, 41, false}, {80, 1, 80, true},  {80, 1, 81, false}, {40, 1, 0, false}};
  for (const auto& c : cases) {
    auto host = runOn([&](Services& sv) {
      sv.textScreen(c.columns, 7, 0, 0);
      sv.cursor(c.row, c.column);
    });
    // Only rows 1 to 25 and columns 1 to the screen's width are accepted; any other cursor leaves
    // an unhandled error.
    EXPECT_EQ(host->unhandledError().empty(), c.ok) << c.row << "," << c.column;
    if (!c.ok) {
      EXPECT_NE(host->unhandledError().find("Error 5: illegal function call"), std::string::npos);
    }
  }
}

TEST(Errors, AnUnhandledErrorIsPrintedWithItsCodeAndEndsTheProgram) {
  bool after = false;
  HeadlessHost host;
  const int status = host.run({}, [&](Services& sv) {
    sv.graphicsScreen();
    sv.raiseError(39);
    after = true;
  });
  EXPECT_EQ(status, 1);
  // Raising the error ends the body at once, so the assignment after it never runs.
  EXPECT_FALSE(after);
  EXPECT_EQ(host.rowText(1), "Error 39: a choice with no matching case");
}

TEST(Keyboard, KeysComeAsTheirCodesAndAFullBufferDropsFurtherKeys) {
  HeadlessHost host;
  host.stop_when_waiting_for_key = false;
  std::vector<uint16_t> got;
  host.run({}, [&](Services& sv) {
    for (uint16_t key : {uint16_t{'a'}, uint16_t{'A'}, keys::kEsc, keys::kUp}) pushKey(host.console(), key);
    // Four keys were pushed, so the fifth read finds the buffer empty and gets kNone without
    // waiting.
    for (int i = 0; i < 5; ++i) got.push_back(sv.readKey());
    for (int i = 0; i < 40; ++i) pushKey(host.console(), static_cast<uint16_t>('0' + i % 10));
    int kept = 0;
    while (sv.readKey() != keys::kNone) ++kept;
    got.push_back(static_cast<uint16_t>(kept));
    pushKey(host.console(), 'x');
    sv.flushKeyboard();
    // flushKeyboard discarded the 'x', so the read finds nothing.
    got.push_back(sv.readKey());
  });
  EXPECT_EQ(got, (std::vector<uint16_t>{'a', 'A', keys::kEsc, keys::kUp, keys::kNone, 15, keys::kNone}));
}

TEST(Clock, TickByteIsTheLowByteOfTheCounterAtThePcRate) {
  EXPECT_EQ(tickCountAt(0), 0);
  EXPECT_EQ(tickCountAt(1'000'000'000), 18);
  EXPECT_EQ(tickCountAt(3600LL * 1'000'000'000), 65543);  // 18.2065 x 3600
  for (int64_t tick : {1, 2, 255, 256, 1'000'000}) {
    // tickStartNs(tick) is the first nanosecond of that tick, so one nanosecond earlier still
    // counts as the tick before.
    EXPECT_EQ(tickCountAt(tickStartNs(tick)), tick);
    EXPECT_EQ(tickCountAt(tickStartNs(tick) - 1), tick - 1);
  }
}

TEST(Clock, TickCounterWaitReturnsAtTheChangeAfterTheLimitAcrossTheWrap) {
  const struct {
    int64_t start_tick;
    int64_t start_offset_ns;  // from that tick's start
    int limit;
  } cases[] = {{0, 0, 37}, {250, 0, 10}, {254, 1, 2}, {255, 0, 1}, {3, 54'000'000, 1}, {100, 10, 0}};
  for (const auto& c : cases) {
    HeadlessHost host;
    int64_t returned_tick = -1;
    host.run({}, [&](Services& sv) {
      // Sets the host's virtual clock directly, so the wait starts at an exact point within a
      // tick.
      host.console().virtual_ns.store(tickStartNs(c.start_tick) + c.start_offset_ns);
      sv.tickCounterWait(c.limit);
      returned_tick = sv.tickCount();
      EXPECT_EQ(host.nowNs(), tickStartNs(returned_tick));  // at the change itself
    });
    EXPECT_EQ(returned_tick, c.start_tick + c.limit + 1) << c.start_tick;
  }
}

TEST(Clock, DelayWaitsItsMillisecondsWhereverItStartsInATick) {
  // Starts at zero, partway into tick 7, and one nanosecond before tick 255, so the delay is tried
  // at and off tick boundaries.
  for (const int64_t start_ns : {int64_t{0}, tickStartNs(7) + 123, tickStartNs(255) - 1}) {
    for (const int delay_ms : {0, 3, 25, 200}) {
      HeadlessHost host;
      int64_t waited_ns = -1;
      host.run({}, [&](Services& sv) {
        host.console().virtual_ns.store(start_ns);
        sv.delay(delay_ms);
        waited_ns = host.nowNs() - start_ns;
      });
      // The wait is exactly the milliseconds asked for, whatever point in a tick it started from.
      EXPECT_EQ(waited_ns, int64_t{delay_ms} * 1000000) << start_ns << " + " << delay_ms << " ms";
    }
  }
}

TEST(Random, SeededNumbersRepeatAndStayBelowOne) {
  Random a, b;
  a.seed(7);
  b.seed(7);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 100000; ++i) {
    const float r = a.next();
    // Two generators given the same seed must give the same sequence, draw for draw.
    ASSERT_EQ(r, b.next());
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LT(highest, 1.0f);
  // Over 100,000 draws, a highest value above 0.99 shows the numbers spread up close to 1 without
  // reaching it.
  EXPECT_GT(highest, 0.99f);
}

}  // namespace
}  // namespace playden
