#pragma once
// LogoLedLetter: one glowing letter of the studio's LED sign. It writes its
// renderer's emission as the material's own emission colour times the
// sign's master intensity times its own `intensity`, through a per-renderer
// property block, and only when that product changed.
//
// Runs in the editor too.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"
#include "studio/lamp_compare.h"

namespace studio {

class LogoLedController;

class LogoLedLetter : public eng::Component {
 public:
  float intensity = 1;

  // Writes the emission when master x intensity changed, or on `force`;
  // the test is inline, since every letter runs it every frame.
  void Apply(bool force) {
    const float k = Factor();
    if (force || !SameBits(k, lastApplied_)) Write(k, force);
  }

 protected:
  void OnEnable() override;
  void LateUpdate() override { Apply(false); }
  void OnAnimationApplied() override { Apply(true); }
  void OnDesignerChanged() override { Apply(true); }
  void OnDisable() override;

 private:
  float Factor() const;  // the sign's master x max(0, intensity)
  void Write(float k, bool force);

  // What the per-frame test reads, together.
  float lastApplied_ = -1;
  eng::Ref<LogoLedController> controller_;
  eng::Ref<eng::Renderer> rend_;
  eng::PropertyBlock block_;
  bool hasBlock_ = false;  // made on enable; until then nothing is written
  eng::Color baseEmission_{0, 0, 0, 1};
};

}  // namespace studio

#include "studio/logo_led_controller.h"

namespace studio {
inline float LogoLedLetter::Factor() const {
  const LogoLedController* sign = controller_.get();
  return (sign ? sign->masterIntensity : 1) * (intensity > 0 ? intensity : 0);
}
}  // namespace studio
