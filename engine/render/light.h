#pragma once
// Light: a scene light with an intensity and a colour. It shines while the
// component is enabled and its object active (Component::SetEnabled).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Light : public Component {
 public:
  float intensity = 1;
  Color color{1, 1, 1, 1};
  float range = 10;
};

}  // namespace eng
