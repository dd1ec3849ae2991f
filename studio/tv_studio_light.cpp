/*
 * Splits the material's emission into a hue and a strength on enable, then forces one write; also
 * registers the designer fields.
 */
#include "studio/tv_studio_light.h"

#include <algorithm>

#include "engine/core/reflection.h"

namespace studio {

using eng::Color;

void TvStudioLight::OnEnable() {
  emission_.Bind<TvStudioLight>(*this);
  eng::Renderer* r = emission_.renderer();
  if (r) r->SetImpliedDrawTag("Lamp");  // drawn as a lamp

  Color e{1, 1, 1, 1};
  const int id = LampEmission::EmissionColorId();
  if (r && r->sharedMaterial && r->sharedMaterial->HasProperty(id)) e = r->sharedMaterial->GetColor(id);
  // The largest channel is the strength, so an emission of (4, 2, 0) gives the hue (1, 0.5, 0) and
  // a strength of 4.
  const float s = std::max({e.r, e.g, e.b});
  if (s > 0) {
    materialColor_ = {e.r / s, e.g / s, e.b / s, 1};
    baseStrength_ = s;
  } else {
    // Also a NaN emission: the light then shows white rather than garbage.
    materialColor_ = {1, 1, 1, 1};
    baseStrength_ = 1;
  }
  // Only the first enable takes the material's hue. The flag is a registered field, so later
  // enables keep a colour edited since.
  if (!colorInitialized) {
    color = materialColor_;
    colorInitialized = true;
  }
  Apply(true);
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
