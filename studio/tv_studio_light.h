#pragma once
// TvStudioLight: one emissive spotlight renderer of the studio. It turns its
// brightness `intensity` and its colour `color` into the renderer's emission,
// written through a per-renderer property block so the shared material of
// all spotlights is never changed.
//
// Hue and brightness are kept apart: each enable reads the material's
// emission once, keeping its hue (largest channel 1) as MaterialColor and its
// brightness as baseStrength, so intensity 1 under master 1 with the initial
// colour shows the material exactly as authored. The studio root above the
// light, when there is one, multiplies in its spotlights' master intensity.
//
// Runs in the editor too, so the studio shows its emission while edited.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"
#include "studio/lamp_compare.h"

namespace studio {

class TvStudioController;

class TvStudioLight : public eng::Component {
 public:
  float intensity = 1;
  eng::Color color{1, 1, 1, 1};
  bool colorInitialized = false;

  // Writes the emission when the effective factor or the colour changed
  // since the last write, or always when `force` is true. The test is inline:
  // every light runs it every frame.
  void Apply(bool force) {
    const float k = Factor();
    if (force || !SameBits(k, lastIntensity_) || !SameBits(color, lastColor_)) Write(k, force);
  }
  eng::Color MaterialColor() const { return materialColor_; }

  // The id of "_EmissionColor", shared by every light and letter.
  static int EmissionColorId();

 protected:
  void OnEnable() override;
  void LateUpdate() override { Apply(false); }
  void OnAnimationApplied() override { Apply(true); }
  void OnDesignerChanged() override { Apply(true); }
  void OnDisable() override;

 private:
  float Factor() const;  // master x max(0, intensity)
  void Write(float k, bool force);

  // What the per-frame test reads, together.
  float lastIntensity_ = -1;
  eng::Color lastColor_{0, 0, 0, 0};
  eng::Ref<TvStudioController> controller_;
  eng::Ref<eng::Renderer> rend_;
  eng::PropertyBlock block_;
  bool hasBlock_ = false;  // made on enable; until then nothing is written
  float baseStrength_ = 1;
  eng::Color materialColor_{1, 1, 1, 1};
};

}  // namespace studio

#include "studio/tv_studio_controller.h"

namespace studio {
inline float TvStudioLight::Factor() const {
  const TvStudioController* root = controller_.get();
  return (root ? root->faretti.masterIntensity : 1) * (intensity > 0 ? intensity : 0);
}
}  // namespace studio
