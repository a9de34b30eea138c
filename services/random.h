// The random numbers: reals r with 0 <= r < 1 from a small, fast, seedable generator.
#pragma once

#include <cstdint>

namespace playden {

class Random {
 public:
  void seed(uint32_t seed) {
    state_ = 0x9E3779B97F4A7C15ull ^ seed;
    next();
  }
  float next() {
    // splitmix64, reduced to 24 bits so every value is exactly representable as a float below 1.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
  }

 private:
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace playden
