#pragma once
// An editable easing curve: keys of (time, value, in-tangent, out-tangent)
// joined by cubic Hermite segments. Before the first key and after the last
// the curve holds the end values. With no keys it is the identity (linear).
//
//   EasingCurve::EaseInOut()  keys (0, 0) and (1, 1), flat ends: 3t^2 - 2t^3
//   EasingCurve::Linear()     keys (0, 0) and (1, 1), slope 1
//
// Scene files write it as an array of keys, each [time, value, in, out];
// times must rise.
#include <vector>

#include "engine/core/codec.h"

namespace eng {

struct CurveKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class EasingCurve {
 public:
  EasingCurve() = default;
  explicit EasingCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}
  static EasingCurve EaseInOut() { return EasingCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }
  static EasingCurve Linear() { return EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

  float Evaluate(float t) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  friend bool operator==(const EasingCurve&, const EasingCurve&) = default;

 private:
  std::vector<CurveKey> keys_;
};

template <>
struct Codec<EasingCurve> {
  static const char* Name() { return "easing curve"; }
  static void Read(const json& j, LoadContext& ctx, EasingCurve& out);
  static json Write(const EasingCurve& c);
  static void Remap(EasingCurve&, const RefRemap&) {}
};

}  // namespace eng
