/*
 * Turns the object a little further each frame about its enabled axes, scaling degrees per second
 * by the scaled frame time.
 */
#include "studio/generic_simple_rotate.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Quat;
using eng::Vec3;

void Generic_SimpleRotate::Update() {
  const float dt = ScaledDeltaTime(*this);
  eng::Transform& t = object()->transform;
  auto turn = [&](Vec3 axis, float speed) { t.SetLocalRotation(t.localRotation() * Quat::Euler(axis * (dt * speed))); };
  // Each turn starts from the rotation the previous one wrote, so with several axes on, reordering
  // these lines changes the result.
  if (rotX) turn({-1, 0, 0}, rotXSpeed);
  if (rotY) turn({0, 1, 0}, rotYSpeed);
  if (rotZ) turn({0, 0, -1}, rotZSpeed);
}

QS_COMPONENT(Generic_SimpleRotate, "Generic_SimpleRotate") {
  using C = Generic_SimpleRotate;
  t.Field("rotX", &C::rotX)
      .Field("rotXSpeed", &C::rotXSpeed)
      .Field("rotY", &C::rotY)
      .Field("rotYSpeed", &C::rotYSpeed)
      .Field("rotZ", &C::rotZ)
      .Field("rotZSpeed", &C::rotZSpeed);
}

}  // namespace studio
