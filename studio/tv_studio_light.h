#pragma once
// TvStudioLight: one emissive spotlight renderer of the studio. It turns its
// brightness `intensity` and its colour `color` into the renderer's emission,
// written through a per-renderer property block so the shared material of
// all spotlights is never changed (the write is the lamps' shared one,
// lamp_emission.h).
//
// Hue and brightness are kept apart: each enable reads the material's
// emission once, keeping its hue (largest channel 1) as MaterialColor and its
// brightness as baseStrength, so intensity 1 under master 1 with the initial
// colour shows the material exactly as authored. The studio root above the
// light, when there is one, multiplies in its spotlights' master intensity.
//
// Runs in the editor too, so the studio shows its emission while edited.
#include "engine/core/math.h"
#include "studio/lamp.h"

namespace studio {

class TvStudioLight : public Lamp<TvStudioLight> {
 public:
  eng::Color color{1, 1, 1, 1};
  bool colorInitialized = false;

  // Writes the emission when the effective factor or the colour changed
  // since the last write, or always when `force` is true.
  void Apply(bool force) { emission_.Apply(force, intensity, color, baseStrength_); }
  eng::Color MaterialColor() const { return materialColor_; }

 protected:
  void OnEnable() override;

 private:
  float baseStrength_ = 1;
  eng::Color materialColor_{1, 1, 1, 1};
};

}  // namespace studio
