// The C runtime pieces of the platform: its pseudo-random generator, with counters for tests.
#pragma once

#include <cstdint>

namespace ce::runtime {

// The platform runtime's linear congruential generator:
// state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
class Crt {
 public:
  void Seed(uint32_t seed) {
    state_ = seed;
    ++seeds_;
  }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    ++draws_;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

  uint64_t Draws() const { return draws_; }
  uint64_t Seeds() const { return seeds_; }
  void ResetCounters() { draws_ = seeds_ = 0; }

 private:
  uint32_t state_ = 1;  // the runtime's state before any srand
  uint64_t draws_ = 0;
  uint64_t seeds_ = 0;
};

}  // namespace ce::runtime
