// Reading POND's screen as a child sees it: which screen it is, the frogs still sitting and the
// pads, a frog in the air or a splash, the answer in large digits, the stars; and its sounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/host/headless_host.h"

namespace playden::pond_test {

// Where the pond puts things, as a child would point at them.
constexpr int kFrogY = 108;  // the frogs' row, sitting on the pads
constexpr int kPadY = 126;
// Where each frame of a leap stands, and the splash, as high as they come on the screen.
constexpr int kLeapFrameY[3] = {96, 84, 134};
constexpr int kSplashY = 136;
constexpr int kAnswerX = 144, kAnswerY = 44;  // the answer's large digit
constexpr int kCroakHz = 120, kSplashFirstHz = 1800, kBuzzHz = 50, kFigureFirstHz = 587;

// The program's own pictures, read from its built-in data.
struct Pictures {
  std::vector<int16_t> title, frog, jump[3], pad, splash, water;
};
const Pictures& pictures();

// Whether `picture` stands with its top left at (x, y).
bool pictureAt(const HeadlessHost& host, std::span<const int16_t> picture, int x, int y);
// The places (left edges) along row y where `picture` stands.
std::vector<int> picturesAlong(const HeadlessHost& host, std::span<const int16_t> picture, int y);

int frogsSitting(const HeadlessHost& host);
int padsShown(const HeadlessHost& host);
// The frame (1-3) of a leap shown anywhere on the screen, or 0.
int leapFrameShown(const HeadlessHost& host);
bool splashShown(const HeadlessHost& host);

enum class Screen { Title, Question, RoundEnd, Other };
Screen screenOf(const HeadlessHost& host);
// The question's two rows, joined.
std::string questionText(const HeadlessHost& host);
// The answer's place: its digit, ' ' when hidden.
char answerShown(const HeadlessHost& host);
// The ten stars of row 1: 'o' hollow, '*' filled, '.' with a dot.
std::string stars(const HeadlessHost& host);

int countTones(HeadlessHost& host, int freq_hz);

}  // namespace playden::pond_test
