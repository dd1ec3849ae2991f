#pragma once
// Generic_WaterBob: bobs its object up and down and rocks it gently around
// its starting pose, like something afloat, on the game clock.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace studio {

class Generic_WaterBob : public eng::Component {
 public:
  float bobbingHeight = 0.08f;
  float bobbingSpeed = 1.5f;   // radians per second of the bob
  float rotationAmount = 0.8f;  // degrees
  bool randomOffset = true;
  eng::Vec2 randomRange{0.1f, 1};

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Vec3 startPos_;
  eng::Quat startRotation_;
};

}  // namespace studio
