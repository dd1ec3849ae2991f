#pragma once
// Generic_SimpleTranslate: slides its object along chosen axes of its own
// (left, up, back, not scaled by its scale), in world units per second.
#include "engine/core/component.h"

namespace studio {

class Generic_SimpleTranslate : public eng::Component {
 public:
  bool moveX = false;
  float moveXSpeed = 2;
  bool moveY = false;
  float moveYSpeed = 2;
  bool moveZ = false;
  float moveZSpeed = 2;

 protected:
  void Update() override;
};

}  // namespace studio
