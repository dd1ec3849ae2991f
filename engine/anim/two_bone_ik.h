#pragma once
// The two-bone solver for arms (and legs): given the root (shoulder), middle
// (elbow) and end (hand) joint positions and a target for the end, finds
// where the middle and end joints go so that both bone lengths are kept, the
// end reaches the target or, out of reach, points straight at it, and the
// middle joint bends towards the hint.
#include "engine/core/math.h"

namespace eng {

struct TwoBoneSolution {
  Vec3 mid;
  Vec3 end;
  bool reached = false;  // false when the target lies beyond the arm's length
};

// `hintWeight` 0 keeps the bend plane of the current pose; 1 bends fully
// towards `hint`. `weight` blends the end from its pose (0) to the target (1).
TwoBoneSolution SolveTwoBone(Vec3 root, Vec3 mid, Vec3 end, Vec3 target, float weight, Vec3 hint, float hintWeight);

}  // namespace eng
