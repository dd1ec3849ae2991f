#include "engine/render/light.h"

#include "engine/core/reflection.h"

namespace eng {

QS_COMPONENT(Light, "Light") {
  t.Field("intensity", &Light::intensity).Field("color", &Light::color).Field("range", &Light::range);
}

}  // namespace eng
