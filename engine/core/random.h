#pragma once
// The engine's uniform generator. The game never seeds it; tests may.
// Real ranges include both ends; integer ranges exclude the upper end.
#include <cstdint>

namespace eng::Random {

void Seed(uint32_t seed);
float Value();                       // [0, 1]
float Range(float min, float max);   // [min, max]
int Range(int min, int max);         // [min, max); min when max <= min

}  // namespace eng::Random
