#pragma once
// Generic_SimpleRotate: spins its object about chosen local axes, in degrees
// per second of game time. The axes are left (X), up (Y) and back (Z), so
// positive speeds turn negatively about X and Z and positively about Y.
#include "engine/core/component.h"

namespace studio {

class Generic_SimpleRotate : public eng::Component {
 public:
  bool rotX = false;
  float rotXSpeed = 50;
  bool rotY = false;
  float rotYSpeed = 50;
  bool rotZ = false;
  float rotZSpeed = 50;

 protected:
  void Update() override;
};

}  // namespace studio
