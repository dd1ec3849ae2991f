#pragma once
// Lamp: the component part every emissive lamp of the studio shares (a
// spotlight, a sign letter): its brightness `intensity`, and the callbacks
// that write its emission (Self::Apply) in every late pass, at once after
// animation or a designer change, and that give the renderer its material's
// own emission back when disabled. Self binds `emission_` when enabled.
//
// Runs in the editor too (Self registers it so).
#include "engine/core/component.h"
#include "studio/lamp_emission.h"

namespace studio {

template <class Self>
class Lamp : public eng::Component {
 public:
  float intensity = 1;

  // The id of "_EmissionColor", shared by every lamp.
  static int EmissionColorId() { return LampEmission::EmissionColorId(); }

 protected:
  void LateUpdate() override { self().Apply(false); }
  void OnAnimationApplied() override { self().Apply(true); }
  void OnDesignerChanged() override { self().Apply(true); }
  void OnDisable() override { emission_.Release(); }

  LampEmission emission_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace studio
