/*
 * Shifts the object's world position each frame along its enabled axes, with steps proportional to
 * the scaled frame time.
 */
#include "studio/generic_simple_translate.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Vec3;

void Generic_SimpleTranslate::Update() {
  const float dt = ScaledDeltaTime(*this);
  eng::Transform& t = object()->transform;
  // The step is turned from the object's own axes into world space before it is added: speed 2
  // over 0.5 seconds moves 1 unit.
  auto move = [&](Vec3 axis, float speed) { t.SetPosition(t.position() + t.TransformDirection(axis * (dt * speed))); };
  if (moveX) move({-1, 0, 0}, moveXSpeed);
  if (moveY) move({0, 1, 0}, moveYSpeed);
  if (moveZ) move({0, 0, -1}, moveZSpeed);
}

QS_COMPONENT(Generic_SimpleTranslate, "Generic_SimpleTranslate") {
  using C = Generic_SimpleTranslate;
  t.Field("moveX", &C::moveX)
      .Field("moveXSpeed", &C::moveXSpeed)
      .Field("moveY", &C::moveY)
      .Field("moveYSpeed", &C::moveYSpeed)
      .Field("moveZ", &C::moveZ)
      .Field("moveZSpeed", &C::moveZSpeed);
}

}  // namespace studio
