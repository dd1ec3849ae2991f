#include "studio/tv_studio_light.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/reflection.h"
#include "engine/render/property_id.h"
#include "studio/tv_studio_controller.h"

namespace studio {

using eng::Color;

bool NearlyEqual(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

int TvStudioLight::EmissionColorId() {
  static const int id = eng::PropertyId("_EmissionColor");
  return id;
}

void TvStudioLight::OnEnable() {
  rend_ = GetComponent<eng::Renderer>();
  controller_ = object()->GetComponentInParent<TvStudioController>();
  block_.Clear();
  hasBlock_ = true;
  if (eng::Renderer* r = rend_.get()) r->SetImpliedDrawTag("Lamp");  // drawn as a lamp

  Color e{1, 1, 1, 1};
  if (eng::Renderer* r = rend_.get())
    if (r->sharedMaterial && r->sharedMaterial->HasProperty(EmissionColorId()))
      e = r->sharedMaterial->GetColor(EmissionColorId());
  const float s = std::max({e.r, e.g, e.b});
  if (s > 0) {
    materialColor_ = {e.r / s, e.g / s, e.b / s, 1};
    baseStrength_ = s;
  } else {
    // Also a NaN emission: the light then shows white rather than garbage.
    materialColor_ = {1, 1, 1, 1};
    baseStrength_ = 1;
  }
  if (!colorInitialized) {
    color = materialColor_;
    colorInitialized = true;
  }
  Apply(true);
}

// Called when the exact test saw a change (or on force): below the tolerance
// of NearlyEqual and a colour distance of 1e-5, nothing is written.
void TvStudioLight::Write(float k, bool force) {
  if (!force) {
    const float dr = color.r - lastColor_.r, dg = color.g - lastColor_.g;
    const float db = color.b - lastColor_.b, da = color.a - lastColor_.a;
    if (NearlyEqual(k, lastIntensity_) && dr * dr + dg * dg + db * db + da * da < 1e-10f) return;
  }
  eng::Renderer* r = rend_.get();
  if (!r || !hasBlock_) return;  // nothing to write to
  lastIntensity_ = k;
  lastColor_ = color;
  r->GetPropertyBlock(block_);  // keeps other per-renderer values set on it
  const float f = k * baseStrength_;
  block_.SetColor(EmissionColorId(), {color.r * f, color.g * f, color.b * f, color.a * f});
  r->SetPropertyBlock(&block_);
}

void TvStudioLight::OnDisable() {
  if (eng::Renderer* r = rend_.get()) r->SetPropertyBlock(nullptr);
}

QS_COMPONENT(TvStudioLight, "TvStudioLight") {
  t.RunsInEditor()
      .Field("intensity", &TvStudioLight::intensity)
      .Slider(0, 10)
      .Field("color", &TvStudioLight::color)
      .Tooltip("Colour of the light. Brightness comes from intensity, so keep it a plain (non-HDR) colour.")
      .Field("colorInitialized", &TvStudioLight::colorInitialized)
      .Hidden();
}

}  // namespace studio
