/*
 * Draws uniform numbers from one 64-bit state that NextBits advances, so the order of calls
 * decides each result.
 */
#include "engine/core/seeded_random.h"

#include "engine/core/random.h"

namespace eng {

SeededRandom SeededRandom::Unseeded() {
  const uint32_t hi = static_cast<uint32_t>(Random::Range(0, 1 << 16));
  const uint32_t lo = static_cast<uint32_t>(Random::Range(0, 1 << 16));
  return SeededRandom((hi << 16) | lo);
}

// splitmix64: small, fast, and every seed gives a well-mixed sequence.
uint64_t SeededRandom::NextBits() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
double SeededRandom::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

int SeededRandom::Next(int min, int max) {
  // An empty range consumes no draw.
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

}  // namespace eng
