/*
 * Evaluates a keyed curve by finding the two keys around t and blending them, and converts the
 * keys to and from JSON arrays of four numbers. The segment search relies on rising key times,
 * which Read checks.
 */
#include "engine/tween/easing_curve.h"

#include <string>

namespace eng {

float EasingCurve::Evaluate(float t) const {
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  size_t i = 1;
  while (keys_[i].time < t) ++i;  // keys_.back().time > t stops it
  const CurveKey& a = keys_[i - 1];
  const CurveKey& b = keys_[i];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Hermite weights; tangents are slopes per unit of time, hence the span factor below. EaseInOut
  // at t = 0.25 has flat ends, so only h01 counts: -2 * 0.015625 + 3 * 0.0625 = 0.15625.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void Codec<EasingCurve>::Read(const json& j, LoadContext& ctx, EasingCurve& out) {
  if (!j.is_array()) ctx.Fail("expected an array of curve keys, found " + JsonTypeName(j));
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.Push("[" + std::to_string(i) + "]");
    CurveKey k;
    ReadFloats(j[i], ctx, &k.time, 4, "[time, value, in, out]");
    if (!keys.empty() && k.time <= keys.back().time) ctx.Fail("curve key times must rise");
    keys.push_back(k);
    ctx.Pop();
  }
  out = EasingCurve(std::move(keys));
}

json Codec<EasingCurve>::Write(const EasingCurve& c) {
  json j = json::array();
  for (auto& k : c.Keys()) j.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return j;
}

}  // namespace eng
