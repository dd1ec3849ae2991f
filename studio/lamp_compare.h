#pragma once
// The change tests shared by the studio's emissive lamps (spotlights and sign
// letters), which run them every frame for every lamp.
#include <cstring>

namespace studio {

// The idle test compares as bytes: a word compare instead of float compares,
// and a NaN left as it was counts as unchanged (a float compare would see a
// change every frame and write every frame).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Relative equality with a negligible absolute floor: one millionth of the
// larger magnitude, or 8 x the smallest positive float.
bool NearlyEqual(float a, float b);

}  // namespace studio
