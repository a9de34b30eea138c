// Taps and clicks: the places of the screen that type a key, the keys a touch screen's key row
// offers, and where a word is typed. The program names them; the hosts read them from the console.
#include <algorithm>

#include "services/console.h"
#include "services/services.h"

namespace playden {

namespace {
// Every change ends by bumping this counter. Its release ordering means a thread that loads the
// new value with acquire ordering also sees the stores made before it.
void changed(Console& console) { console.touch_seq.fetch_add(1, std::memory_order_release); }
}  // namespace

// Appends one area at index count. The call is dropped when the table is full or either size is 0
// or less. Each value is clamped to 0..65535 and packed two to a word, x or width in the low half
// and y or height in the high half. For example, x -5 and y 70000 pack as 0xFFFF0000.
void Services::touchPixels(int x, int y, int width, int height, uint16_t key) {
  const uint32_t count = console_.touch_area_count.load(std::memory_order_relaxed);
  if (count >= kMaxTouchAreas || width <= 0 || height <= 0) return;
  const auto part = [](int value) { return static_cast<uint32_t>(std::clamp(value, 0, 0xFFFF)); };
  console_.touch_areas[count][0].store(part(x) | part(y) << 16, std::memory_order_relaxed);
  console_.touch_areas[count][1].store(part(width) | part(height) << 16, std::memory_order_relaxed);
  console_.touch_areas[count][2].store(key, std::memory_order_relaxed);
  // The count is stored only after the slot's three fields, so a reader that acquires it never
  // sees an unfilled slot.
  console_.touch_area_count.store(count + 1, std::memory_order_release);
  changed(console_);
}

void Services::touchCells(int row, int column, int cells, uint16_t key) {
  // Rows and columns count from 1. Row 2, column 3, 4 cells gives x = 2·kCellSize, y = kCellSize,
  // width = 4·kCellSize, and height is one cell.
  touchPixels((column - 1) * kCellSize, (row - 1) * kCellSize, cells * kCellSize, kCellSize, key);
}

void Services::touchAnywhere(uint16_t key) { touchPixels(0, 0, 0xFFFF, 0xFFFF, key); }

void Services::clearTouchAreas() {
  // The sequence is bumped only if there were areas to clear.
  if (console_.touch_area_count.exchange(0, std::memory_order_acq_rel) != 0) changed(console_);
}

void Services::offerKeys(std::initializer_list<uint16_t> keys) {
  offerKeys(std::span<const uint16_t>(keys.begin(), keys.size()));
}

void Services::offerKeys(std::span<const uint16_t> keys) {
  // Keys beyond kMaxOfferedKeys are dropped. The sequence is bumped even when the offered keys are
  // unchanged.
  const std::size_t count = std::min<std::size_t>(keys.size(), kMaxOfferedKeys);
  for (std::size_t i = 0; i < count; ++i) console_.offered_keys[i].store(keys[i], std::memory_order_relaxed);
  console_.offered_key_count.store(static_cast<uint32_t>(count), std::memory_order_release);
  changed(console_);
}

void Services::textEntry(int row, int column, int cells) {
  // Packs row into bits 0-7, column into bits 8-15 and cells from bit 16; cells of 0 or less gives
  // 0. For example, row 5, column 10, 8 cells gives 0x080A05.
  const uint32_t entry =
      cells <= 0 ? 0
                 : static_cast<uint32_t>(row) | static_cast<uint32_t>(column) << 8 | static_cast<uint32_t>(cells) << 16;
  // Signals only when the packed value actually changes.
  if (console_.text_entry.exchange(entry, std::memory_order_acq_rel) != entry) changed(console_);
}

}  // namespace playden
