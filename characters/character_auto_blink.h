#pragma once
// Blinks a character by itself: after a random pause the lid shapes close on
// an eased curve, stay shut a moment and open again, now and then twice in a
// row. Writes the larger of the animated weight and its own, and gives its
// writes back before the next animation.
#include <string>
#include <vector>

#include "characters/face_rig.h"
#include "engine/core/component.h"

namespace characters {

class CharacterAutoBlink : public eng::Component, public eng::AnimationOverlay {
 public:
  MeshList renderers;
  std::vector<std::string> blinkShapes{"Eye_Blink_L", "Eye_Blink_R", "Eye_Blink"};
  float minInterval = 2;
  float maxInterval = 5;
  float doubleBlinkChance = 0.15f;
  float closedWeight = 100;
  float closeSeconds = 0.06f;
  float holdSeconds = 0.04f;
  float openSeconds = 0.12f;

  void BlinkNow();
  void RefreshBindings();
  bool IsBlinking() const { return blinkTime_ >= 0; }
  int ControlledShapeCount() const { return static_cast<int>(bindings_.size()); }
  float BlinkLength() const { return closeSeconds + holdSeconds + openSeconds; }
  // 0 open .. 1 shut, at `t` seconds into a blink.
  float Closure(float t) const;

  void GiveBackWrites() override;

 protected:
  void OnDesignerChanged() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::vector<OverlayWrite> bindings_;
  float nextBlinkIn_ = 0;
  float blinkTime_ = -1;
  bool pendingDouble_ = false;
  bool dirty_ = true;
};

}  // namespace characters
