// The easing curves. Each is written for t strictly inside 0..1; the ends
// are returned exactly by Evaluate, so every curve starts at 0 and lands on 1
// without rounding drift.
#include <cmath>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {
namespace {

constexpr float kBack = 1.70158f;        // overshoot of the back curves, about 10%
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// In, out and in-out forms of t^n.
float PowerIn(float t, int n) { return Pow(t, n); }
float PowerOut(float t, int n) { return 1 - Pow(1 - t, n); }
float PowerInOut(float t, int n) {
  return t < 0.5f ? Pow(2 * t, n) / 2 : 1 - Pow(2 - 2 * t, n) / 2;
}

float ExpoIn(float t) { return std::exp2(10 * t - 10); }
float ExpoOut(float t) { return 1 - std::exp2(-10 * t); }
float ExpoInOut(float t) {
  return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
}

float CircIn(float t) { return 1 - std::sqrt(1 - t * t); }
float CircOut(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float CircInOut(float t) {
  return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow(2 - 2 * t, 2)) + 1) / 2;
}

float ElasticIn(float t) {
  constexpr float c = 2 * kPi / 3;
  return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * c);
}
float ElasticOut(float t) {
  constexpr float c = 2 * kPi / 3;
  return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
}
float ElasticInOut(float t) {
  constexpr float c = 2 * kPi / 4.5f;
  const float s = std::sin((20 * t - 11.125f) * c);
  return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(10 - 20 * t) * s / 2 + 1;
}

float BackIn(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float BackOut(float t) {
  const float u = t - 1;
  return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float BackInOut(float t) {
  constexpr float c = kBackInOut;
  if (t < 0.5f) {
    const float u = 2 * t;
    return u * u * ((c + 1) * u - c) / 2;
  }
  const float u = 2 * t - 2;
  return (u * u * ((c + 1) * u + c) + 2) / 2;
}

// Four parabolic hops of falling height, the last landing on 1.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float BounceIn(float t) { return 1 - BounceOut(1 - t); }
float BounceInOut(float t) {
  return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
}

// The flash curves blend a triangle wave that swings between the two ends
// with a steady linear approach; `blink` says how much of the wave shows.
// An odd number of half-swings makes the wave itself end on 1.
constexpr int kFlashHalfSwings = 5;
float FlashWave(float t) {
  const float u = t * kFlashHalfSwings;
  const int k = static_cast<int>(u);
  const float f = u - static_cast<float>(k);
  return k % 2 == 0 ? f : 1 - f;
}
float FlashBlend(float t, float blink) { return blink * FlashWave(t) + (1 - blink) * t; }

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // NaN too
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
    case Ease::InQuad: return PowerIn(t, 2);
    case Ease::OutQuad: return PowerOut(t, 2);
    case Ease::InOutQuad: return PowerInOut(t, 2);
    case Ease::InCubic: return PowerIn(t, 3);
    case Ease::OutCubic: return PowerOut(t, 3);
    case Ease::InOutCubic: return PowerInOut(t, 3);
    case Ease::InQuart: return PowerIn(t, 4);
    case Ease::OutQuart: return PowerOut(t, 4);
    case Ease::InOutQuart: return PowerInOut(t, 4);
    case Ease::InQuint: return PowerIn(t, 5);
    case Ease::OutQuint: return PowerOut(t, 5);
    case Ease::InOutQuint: return PowerInOut(t, 5);
    case Ease::InExpo: return ExpoIn(t);
    case Ease::OutExpo: return ExpoOut(t);
    case Ease::InOutExpo: return ExpoInOut(t);
    case Ease::InCirc: return CircIn(t);
    case Ease::OutCirc: return CircOut(t);
    case Ease::InOutCirc: return CircInOut(t);
    case Ease::InElastic: return ElasticIn(t);
    case Ease::OutElastic: return ElasticOut(t);
    case Ease::InOutElastic: return ElasticInOut(t);
    case Ease::InBack: return BackIn(t);
    case Ease::OutBack: return BackOut(t);
    case Ease::InOutBack: return BackInOut(t);
    case Ease::InBounce: return BounceIn(t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return BounceInOut(t);
    case Ease::Flash: return FlashWave(t);
    case Ease::InFlash: return FlashBlend(t, t);
    case Ease::OutFlash: return FlashBlend(t, 1 - t);
    case Ease::InOutFlash: return FlashBlend(t, 1 - std::abs(2 * t - 1));
  }
  return t;  // a number outside the set, e.g. from a hand-edited scene file
}

}  // namespace eng
