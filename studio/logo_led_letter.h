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

namespace studio {

class LogoLedController;

class LogoLedLetter : public eng::Component {
 public:
  float intensity = 1;

  void Apply(bool force);

 protected:
  void OnEnable() override;
  void LateUpdate() override { Apply(false); }
  void OnAnimationApplied() override { Apply(true); }
  void OnDesignerChanged() override { Apply(true); }
  void OnDisable() override;

 private:
  eng::Ref<eng::Renderer> rend_;
  eng::PropertyBlock block_;
  bool hasBlock_ = false;
  eng::Ref<LogoLedController> controller_;
  eng::Color baseEmission_{0, 0, 0, 1};
  float lastApplied_ = -1;
};

}  // namespace studio
