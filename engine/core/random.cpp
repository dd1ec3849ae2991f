#include "engine/core/random.h"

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
  // Drawn on [0, 1] inclusive so both ends can come up.
  const double t = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (max - min) * t);
}

int Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace eng::Random
