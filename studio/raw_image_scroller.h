#pragma once
// RawImageScroller: scrolls a tiled picture endlessly inside a raw image by
// moving its texture rectangle, at a fixed speed or at random speeds that
// change every few seconds with a smooth blend.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/raw_image.h"
#include "studio/unshared.h"

namespace studio {

class RawImageScroller : public eng::Component {
 public:
  eng::Vec2 speed{0.1f, 0};
  eng::Vec2 tiling{1, 1};
  bool useUnscaledTime = false;
  // Random speed
  bool randomSpeed = false;
  eng::Vec2 speedRangeX{-0.1f, 0.1f};
  eng::Vec2 speedRangeY{-0.1f, 0.1f};
  float changeInterval = 5;
  float transitionTime = 2;

  // Shows `texture` (a picture name) and makes it repeat. An unknown name
  // is refused with a warning, and the picture shown stays.
  void SetTexture(std::string texture);
  eng::Vec2 CurrentSpeed() const { return run_->currentSpeed; }

  static void Describe(eng::TypeBuilder<RawImageScroller>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDesignerChanged() override;

 private:
  void SetRepeat();
  eng::Vec2 RandomSpeed() const;
  void UpdateRandomSpeed(float dt);

  struct Run {
    eng::Ref<eng::RawImage> image;
    eng::Vec2 offset, currentSpeed, startSpeed, targetSpeed;
    float changeTimer = 0, blendTimer = 0;
  };
  Unshared<Run> run_;
};

}  // namespace studio
