#include "engine/core/random.h"

#include <algorithm>
#include <random>

namespace eng::Random {
namespace {
std::mt19937& Generator() {
  static std::mt19937 g{std::random_device{}()};
  return g;
}
}  // namespace

void Seed(uint32_t seed) { Generator().seed(seed); }

float Value() { return Range(0.0f, 1.0f); }

float Range(float min, float max) {
  // Drawn on [0, 1] inclusive so both ends can come up. The span is taken in
  // double (a float difference can round up) and the result is clamped, so
  // rounding never lands outside the range, whichever way round it is given.
  const double t = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
  const double v = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
  const float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(static_cast<float>(v), lo, hi);
}

int Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace eng::Random
