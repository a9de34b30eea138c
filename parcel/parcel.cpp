#include "parcel/parcel.h"

namespace playden {

// One edition a row: its title texts, then the numbers in the order of ParcelEdition.
// clang-format off
const std::array<ParcelEdition, 4> kParcelEditions = {{
    {1,
     {"                PARCEL -- 1", "        to a state in the U.S.A.", "  Can you count by two's and help me?",
      "  Try and get it close, but watch out", "  if you have way too many or too few!"},
     false, 2, 8, 2, 36, "                    ", false},
    {2,
     {"               PARCEL -- 2", "       to a state in the U.S.A.", "  Can you count by five's and help me?",
      "  Try and get close, but watch out if", "   you have way too many or too few!"},
     false, 5, 3, 4, 36, "                         ", true},
    {3,
     {"                PARCEL -- 3", "        and YOU pick the state.", "  Can you count by two's and help me?",
      "  Try and get it close, but watch out", "  if you have way too many or too few!"},
     true, 2, 8, 2, 4, "                    ", false},
    {4,
     {"                PARCEL -- 4", "        and YOU pick the state.", "  Can you count by five's and help me?",
      "  Try and get it close, but watch out", "  if you have way too many or too few!"},
     true, 5, 3, 4, 4, "                    ", false},
}};
// clang-format on

namespace {
constexpr int kBackground = 1;  // blue
constexpr int kPalette = 1;     // cyan, magenta, white

// Fixed places on the screen.
constexpr int kMachineX = 220, kMachineY = 10;
constexpr int kParcelX = 248, kHomeY = 130;  // the parcel's home, below the machine's box
constexpr int kFlightEndY = 54;              // two pixels above the box
constexpr int kFlightStepY = 2;
constexpr int kNozzleX = 249, kNozzleY = 31;    // every beam starts here
constexpr int kMissX = 175, kMissY = 51;        // where the short beam ends, right of the map
constexpr int kLandedLeft = 9, kLandedUp = 10;  // the landed parcel's corner from the state's point
constexpr int kMarkerHalf = 2;
constexpr int kMessageRow = 14, kMessageColumn = 17;
constexpr int kMapX = 0, kMapY = 0;
// The information lines, each from column 2: the destination, the power needed, the power so far,
// and the help line.
constexpr int kInfoColumn = 2;
constexpr int kDestinationRow = 16, kNeededRow = 18, kCurrentRow = 20, kHelpRow = 22;
constexpr int kBeamColour = 2, kEraseColour = 0;

// Keys, besides the spacebar's power and the quit keys '+' and Esc: G sends the parcel, or takes
// the state the chooser shows.
constexpr uint16_t kSendKey = 'g', kSendKeyShifted = 'G';

// Sounds.
constexpr int kMarkerHz = 900;
constexpr int kFlightHz = 50;
constexpr int kHumSteps = 20;
constexpr int kHumLowestHz = 300;
constexpr int kHumSpreadHz = 4297;  // hum tones run from 300 to 4596 Hz
constexpr double kHumToneTicks = 2;
constexpr int kCheerPairs = 30;
constexpr int kCheerLowHz = 1600, kCheerHighHz = 2200;
constexpr int kLandedWaits = 36;
constexpr int kShakes = 20;
constexpr int kShakeLowHz = 100, kShakeHighHz = 900;
constexpr int kRises = 20;
// The rise: each step two tones climbing from 900 Hz, 40 and 45 Hz a step.
constexpr int kRiseBaseHz = 900, kRiseStepLowHz = 40, kRiseStepHighHz = 45;
constexpr int kBursts = 30;
constexpr int kRumbleHz = 37;
constexpr int kFalls = 20;
// The fall: one tone a step, down from 800 Hz by 30 Hz a step.
constexpr int kFallBaseHz = 800, kFallStepHz = 30;
constexpr int kFlickers = 500;

// The burst and the flicker draw without any wait of their own; on today's machines they would be
// over before a frame is shown. These waits give the burst about 1.5 s and the flicker about 3 s.
constexpr int kBurstFrameMs = 25;  // 2 frames x 30 repetitions
constexpr int kFlickerMs = 3;      // beam shown, then gone, 500 times

constexpr std::string_view kMessageBlank16 = "                ";
constexpr std::string_view kMessageBlank17 = "                 ";
}  // namespace

void pacingWait(Services& services) {
  const int t1 = services.tickByte() + 1;
  for (;;) {
    const int t = services.tickByte();
    if (t > t1 + 1 || t < t1 - 1) return;
    services.tickCounterWait(0);  // until the byte next changes
  }
}

void Parcel::run() {
  startUp();
  mainLoop();
}

// --- Start-up and main loop -------------------------------------------------------------------

void Parcel::startUp() {
  sv_.randomize();
  sv_.graphicsScreen();
  sv_.setColours(kBackground, kPalette);
  showTitle();
  loadTables();
  sv_.printText("");
  sv_.printText("       Press any key to start!");
  sv_.touchAnywhere(keys::kSpace);
  sv_.offerKeys({keys::kSpace});
  sv_.waitKey();  // any key starts, '+' and Esc included
  sv_.clearScreen();
  beam_flag_ = true;
  if (edition_.child_picks) destination_ = 1;
  sv_.putPicture(kMapX, kMapY, art_.map, PutMode::Copy);
  sv_.putPicture(kMachineX, kMachineY, art_.machine, PutMode::Copy);
  if (edition_.child_picks) {
    turnSetUp();
  } else {
    sv_.putPicture(kParcelX, kHomeY, art_.parcel, PutMode::Copy);
    randomPick();
    turnSetUp();
  }
}

void Parcel::showTitle() {
  const std::string_view rows[16] = {
      edition_.title[0],
      "",
      "",
      "       I have a package to mail",
      "",
      edition_.title[1],
      "",
      "     I need power pellets to do it.",
      "",
      edition_.title[2],
      "",
      edition_.title[3],
      "",
      edition_.title[4],
      "",
      "   Remember, press '+' or Esc to quit",
  };
  for (const std::string_view row : rows) sv_.printText(row);
}

void Parcel::loadTables() {
  sv_.dataPicture(art_.marker);
  sv_.dataPicture(art_.map);
  for (State& state : states_) {
    state.name = sv_.dataText();
    state.x = static_cast<int>(sv_.dataReal());
    state.y = static_cast<int>(sv_.dataReal());
  }
  sv_.dataPicture(art_.machine);
  sv_.dataPicture(art_.beam);
  sv_.dataPicture(art_.parcel);
  sv_.dataPicture(art_.burst);
}

void Parcel::mainLoop() {
  for (;;) {
    const uint16_t key = sv_.readKey();
    if (key == keys::kSpace) {
      addPower();
    } else if (key == kSendKey || key == kSendKeyShifted) {
      sendParcel();
    } else if (key == keys::kPlus || key == keys::kEsc) {
      sv_.end();
    }
  }
}

// --- Turn set-up and power --------------------------------------------------------------------

void Parcel::randomPick() {
  // 1 to 48, each state alike (the whole part); the fold guards the top end alone.
  destination_ = static_cast<int>(kStateCount * sv_.random()) + 1;
  if (destination_ > kStateCount) destination_ = kStateCount;
}

void Parcel::turnSetUp() {
  if (edition_.child_picks) {
    stateChooser();
    sv_.putPicture(kParcelX, kHomeY, art_.parcel, PutMode::Copy);
  }
  power_needed_ = powerNeeded();
  current_power_ = 0;
  informationLines();
  if (!edition_.child_picks) markerBlink(edition_.marker_draws);
  sv_.flushKeyboard();
}

int Parcel::powerNeeded() const {
  // Every state lies left of the machine, so 220 - x is positive as it stands.
  const int rise = kNozzleY - destination().y;
  const int distance = (kMachineX - destination().x) + (rise < 0 ? -rise : rise);
  return distance / edition_.distance_divisor;
}

void Parcel::informationLines() {
  sv_.cursor(kDestinationRow, kInfoColumn);
  sv_.printText("Destination  : ", false);
  sv_.printText(destination().name, false);
  sv_.printText("            ");  // clears what a longer name left
  sv_.cursor(kNeededRow, kInfoColumn);
  sv_.printText("Power needed : ", false);
  sv_.printNumber(power_needed_);
  sv_.cursor(kCurrentRow, kInfoColumn);
  sv_.printText(edition_.power_line_clearing, edition_.clearing_ends_line);
  sv_.cursor(kCurrentRow, kInfoColumn);
  sv_.printText("Power current: ", false);
  sv_.printNumber(current_power_);
  sv_.cursor(kHelpRow, kInfoColumn);
  constexpr std::string_view kHelp = "Spacebar = power; 'G' = Go; '+' = quit";
  sv_.printText(kHelp);
  // A tap on each part of the help line (or a click) is its key.
  sv_.clearTouchAreas();
  touchPart(kHelpRow, kHelp, "Spacebar = power", keys::kSpace);
  touchPart(kHelpRow, kHelp, "'G' = Go", kSendKey);
  touchPart(kHelpRow, kHelp, "'+' = quit", keys::kPlus);
  sv_.offerKeys({keys::kSpace, kSendKeyShifted, keys::kPlus, keys::kEsc});
}

void Parcel::touchPart(int row, std::string_view line, std::string_view part, uint16_t key) {
  const std::size_t at = line.find(part);
  if (at != std::string_view::npos) {
    sv_.touchCells(row, kInfoColumn + static_cast<int>(at), static_cast<int>(part.size()), key);
  }
}

void Parcel::markerBlink(int draws) {
  for (int i = 0; i < draws; ++i) {
    sv_.putPicture(destination().x - kMarkerHalf, destination().y - kMarkerHalf, art_.marker, PutMode::Xor);
    sv_.playTone(kMarkerHz, 1);
    pacingWait(sv_);
    sv_.playTone(kMarkerHz, 0);
  }
}

void Parcel::stateChooser() {
  sv_.cursor(kNeededRow, kInfoColumn);
  sv_.printText("Choose a state     ", false);
  sv_.cursor(kCurrentRow, kInfoColumn);
  sv_.printText("Press spacebar to change state", false);
  sv_.cursor(kHelpRow, kInfoColumn);
  sv_.printText("Press 'G' when ready                  ", false);
  sv_.clearTouchAreas();
  sv_.touchCells(kCurrentRow, kInfoColumn, 30, keys::kSpace);
  sv_.touchCells(kHelpRow, kInfoColumn, 20, kSendKey);
  sv_.offerKeys({keys::kSpace, kSendKeyShifted});
  sv_.flushKeyboard();
  showChosenState();
  for (;;) {
    const uint16_t key = sv_.readKey();
    if (key == keys::kSpace) {
      destination_ = destination_ == kStateCount ? 1 : destination_ + 1;
      showChosenState();
    } else if (key == kSendKey || key == kSendKeyShifted) {
      break;
    }
  }
  sv_.cursor(kNeededRow, kInfoColumn);
  sv_.printText("              ", false);
  sv_.cursor(kCurrentRow, kInfoColumn);
  sv_.printText("                              ", false);
  sv_.cursor(kHelpRow, kInfoColumn);
  sv_.printText("                    ", false);
}

void Parcel::showChosenState() {
  sv_.cursor(kDestinationRow, kInfoColumn);
  sv_.printText("Destination  :                     ", false);
  sv_.cursor(kDestinationRow, kInfoColumn);
  sv_.printText("Destination  : ", false);
  sv_.printText(destination().name);
  markerBlink(edition_.marker_draws);
}

void Parcel::addPower() {
  if (power_needed_ + 20 > current_power_) current_power_ += edition_.count_step;
  sv_.cursor(kCurrentRow, kInfoColumn);
  sv_.printText("Power current: ", false);
  sv_.printNumber(current_power_);
}

// --- Sending the parcel -----------------------------------------------------------------------

void Parcel::sendParcel() {
  for (int y = kHomeY; y >= kFlightEndY + kFlightStepY; y -= kFlightStepY) {
    pacingWait(sv_);
    sv_.putPicture(kParcelX, y, art_.parcel, PutMode::Xor);
    sv_.putPicture(kParcelX, y - kFlightStepY, art_.parcel, PutMode::Xor);
    sv_.playTone(kFlightHz, 1);
  }
  sv_.putPicture(kMachineX, kMachineY, art_.machine, PutMode::Copy);  // hides the parcel
  hum();
  hum();
  const int difference = power_needed_ - current_power_;
  if (difference < -edition_.tolerance) {
    tooMuch();
  } else if (difference > edition_.tolerance) {
    notEnough();
  } else {
    success();
  }
  nextTurn();
}

void Parcel::hum() {
  for (int step = 0; step < kHumSteps; ++step) {
    sv_.putPicture(kMachineX, kMachineY, beam_flag_ ? art_.beam : art_.machine, PutMode::Copy);
    beam_flag_ = !beam_flag_;
    // Any pitch of the hum's span alike (the whole part).
    sv_.playTone(static_cast<int>(kHumSpreadHz * sv_.random()) + kHumLowestHz, kHumToneTicks);
  }
}

void Parcel::success() {
  const State& state = destination();
  sv_.drawLine(kNozzleX, kNozzleY, state.x, state.y, kBeamColour);
  message("Yippee! Hooray!");
  for (int i = 0; i < kCheerPairs; ++i) {
    sv_.playTone(kCheerLowHz, 1);
    sv_.playTone(kCheerHighHz, 1);
  }
  sv_.drawLine(kNozzleX, kNozzleY, state.x, state.y, kEraseColour);  // takes map pixels with it
  const int left = state.x - kLandedLeft, top = state.y - kLandedUp;
  sv_.putPicture(left, top, art_.parcel, PutMode::Copy);
  for (int i = 0; i < kLandedWaits; ++i) pacingWait(sv_);
  sv_.putPicture(left, top, art_.parcel, PutMode::Xor);   // the whole rectangle goes to background
  sv_.putPicture(kMapX, kMapY, art_.map, PutMode::Copy);  // and the map's lines come back
  message(kMessageBlank16);
}

void Parcel::tooMuch() {
  message("Oh No! Too Much!");
  for (int i = 0; i < kShakes; ++i) {
    sv_.playTone(kShakeLowHz, 1);
    sv_.putPicture(kMachineX, kMachineY + 1, art_.machine, PutMode::Copy);
    sv_.playTone(kShakeHighHz, 1);
    sv_.putPicture(kMachineX, kMachineY, art_.machine, PutMode::Copy);
  }
  for (int k = 1; k <= kRises; ++k) {
    sv_.playTone(kRiseStepLowHz * k + kRiseBaseHz, 1);
    sv_.putPicture(kMachineX, kMachineY + 1, art_.machine, PutMode::Copy);
    sv_.playTone(kRiseStepHighHz * k + kRiseBaseHz, 1);
    sv_.putPicture(kMachineX, kMachineY, art_.machine, PutMode::Copy);
  }
  for (int i = 0; i < kBursts; ++i) {
    sv_.playTone(kRumbleHz, 1);
    sv_.putPicture(kMachineX, kMachineY, art_.burst[0], PutMode::Copy);
    sv_.delay(kBurstFrameMs);
    sv_.playTone(kRumbleHz, 0);
    sv_.putPicture(kMachineX, kMachineY, art_.burst[1], PutMode::Copy);
    sv_.delay(kBurstFrameMs);
  }
  message(kMessageBlank16);
  sv_.putPicture(kMachineX, kMachineY, art_.machine, PutMode::Copy);
}

void Parcel::notEnough() {
  message("Oops! Not Enough!");
  for (int k = 1; k <= kFalls; ++k) sv_.playTone(kFallBaseHz - kFallStepHz * k, 1);
  for (int i = 0; i < kFlickers; ++i) {
    sv_.drawLine(kNozzleX, kNozzleY, kMissX, kMissY, kBeamColour);
    sv_.playTone(kRumbleHz, 1);
    sv_.delay(kFlickerMs);
    sv_.drawLine(kNozzleX, kNozzleY, kMissX, kMissY, kEraseColour);
    sv_.playTone(kRumbleHz, 0);
    sv_.delay(kFlickerMs);
  }
  message(kMessageBlank17);
  sv_.putPicture(kMachineX, kMachineY, art_.machine, PutMode::Copy);
}

void Parcel::nextTurn() {
  if (!edition_.child_picks) randomPick();
  turnSetUp();
  sv_.putPicture(kParcelX, kHomeY, art_.parcel, PutMode::Copy);
}

void Parcel::message(std::string_view text) {
  sv_.cursor(kMessageRow, kMessageColumn);
  sv_.printText(text, false);
}

namespace {
// Each edition's game, as a plain function for its row of the program table.
template <int Edition>
void playEdition(Services& services) {
  Parcel(services, kParcelEditions[Edition - 1]).run();
}
}  // namespace

// The usage texts end alike; a literal, so that each text is one string joined at compile time.
#define PARCEL_USAGE_KEYS "  Spacebar adds power, 'G' sends the parcel, '+' or Esc quits. No argument, no files.\n"

const std::array<ProgramEntry, 4> kParcelPrograms = {{
    {"PARCEL1",
     "usage: PARCEL1\n"
     "  The parcel game: count power pellets by twos to beam a parcel to a state of the U.S.A.\n"
     "  The game picks the state.\n" PARCEL_USAGE_KEYS,
     parcelData, playEdition<1>},
    {"PARCEL2",
     "usage: PARCEL2\n"
     "  The parcel game: count power pellets by fives to beam a parcel to a state of the U.S.A.\n"
     "  The game picks the state.\n" PARCEL_USAGE_KEYS,
     parcelData, playEdition<2>},
    {"PARCEL3",
     "usage: PARCEL3\n"
     "  The parcel game: count power pellets by twos to beam a parcel to a state of the U.S.A.\n"
     "  You pick the state with the spacebar and 'G'.\n" PARCEL_USAGE_KEYS,
     parcelData, playEdition<3>},
    {"PARCEL4",
     "usage: PARCEL4\n"
     "  The parcel game: count power pellets by fives to beam a parcel to a state of the U.S.A.\n"
     "  You pick the state with the spacebar and 'G'.\n" PARCEL_USAGE_KEYS,
     parcelData, playEdition<4>},
}};
#undef PARCEL_USAGE_KEYS

}  // namespace playden
