#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float Dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Len3(Vec3 a) { return std::sqrt(Dot3(a, a)); }
Vec3 Cross3(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Unit(Vec3 a) {
  const float l = Len3(a);
  return l > 1e-8f ? a * (1.0f / l) : Vec3{};
}
// The part of `v` at right angles to the unit vector `axis`.
Vec3 Perpendicular(Vec3 v, Vec3 axis) { return v - axis * Dot3(v, axis); }

}  // namespace

TwoBoneSolution SolveTwoBone(Vec3 root, Vec3 mid, Vec3 end, Vec3 target, float weight, Vec3 hint, float hintWeight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  hintWeight = std::clamp(hintWeight, 0.0f, 1.0f);
  const float a = Len3(mid - root);
  const float b = Len3(end - mid);
  const Vec3 goal = end + (target - end) * weight;
  Vec3 toGoal = goal - root;
  const float reach = Len3(toGoal);
  TwoBoneSolution out;
  out.reached = reach <= a + b + 1e-5f;
  if (a < 1e-8f || b < 1e-8f) {  // a degenerate arm cannot bend
    out.mid = mid;
    out.end = end;
    return out;
  }
  Vec3 dir = Unit(toGoal);
  if (Len3(dir) == 0) dir = Unit(end - root);
  if (Len3(dir) == 0) dir = {0, -1, 0};
  const float d = std::clamp(reach, std::abs(a - b) + 1e-6f, a + b - 1e-6f);

  // The bend: the elbow's present side, turned towards the hint.
  Vec3 bend = Unit(Perpendicular(mid - root, dir));
  const Vec3 towardsHint = Unit(Perpendicular(hint - root, dir));
  if (hintWeight > 0 && Len3(towardsHint) > 0) bend = Unit(bend * (1 - hintWeight) + towardsHint * hintWeight);
  if (Len3(bend) == 0) {  // straight arm and no usable hint: any side
    bend = Unit(Cross3(dir, {0, 0, 1}));
    if (Len3(bend) == 0) bend = Unit(Cross3(dir, {1, 0, 0}));
  }
  const float cosA = std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
  const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  out.mid = root + dir * (a * cosA) + bend * (a * sinA);
  out.end = root + dir * d;
  return out;
}

}  // namespace eng
