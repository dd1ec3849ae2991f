#include "studio/lamp_emission.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/property_id.h"

namespace studio {

using eng::Color;

namespace {

// Relative equality with a negligible absolute floor: one millionth of the
// larger magnitude, or 8 x the smallest positive float.
bool NearlyEqual(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

bool NearlySameColor(const Color& a, const Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

int LampEmission::EmissionColorId() {
  static const int id = eng::PropertyId("_EmissionColor");
  return id;
}

void LampEmission::Bind(eng::Renderer* renderer, const eng::Component* owner, const float* master) {
  rend_ = renderer;
  owner_ = owner;
  master_ = master;
  block_.Clear();
  hasBlock_ = true;
}

void LampEmission::Release() {
  if (eng::Renderer* r = rend_.get()) r->SetPropertyBlock(nullptr);
}

// Called when the exact test saw a change (or on force): below the tolerance
// of NearlyEqual and a colour distance of 1e-5, nothing is written.
void LampEmission::Write(float k, const Color& color, float strength, bool force) {
  if (!force && NearlyEqual(k, lastFactor_) && (SameBits(color, lastColor_) || NearlySameColor(color, lastColor_)))
    return;
  eng::Renderer* r = rend_.get();
  if (!r || !hasBlock_) return;  // nothing to write to
  lastFactor_ = k;
  lastColor_ = color;
  r->GetPropertyBlock(block_);  // keeps other per-renderer values set on it
  const float f = k * strength;
  block_.SetColor(EmissionColorId(), {color.r * f, color.g * f, color.b * f, color.a * f});
  r->SetPropertyBlock(&block_);
}

}  // namespace studio
