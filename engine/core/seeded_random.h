#pragma once
// A seedable uniform generator, separate from the engine's own: the same
// seed always yields the same sequence on every platform (the draws are
// defined here, not by a standard library distribution).
#include <cstdint>

namespace eng {

class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : state_(seed) {}
  // Seeded differently on every call, from the engine's generator.
  static SeededRandom Unseeded();

  // [0, 1)
  double NextDouble();
  // [min, max); min when max <= min.
  int Next(int min, int max);

 private:
  uint64_t NextBits();
  uint64_t state_;
};

}  // namespace eng
