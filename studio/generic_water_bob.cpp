/*
 * Start records the pose, and Update rebuilds height and rotation from it and the clock, so frame
 * steps add no drift.
 */
#include "studio/generic_water_bob.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Quat;
using eng::Vec3;

void Generic_WaterBob::Start() {
  startPos_ = object()->transform.position();
  startRotation_ = object()->transform.rotation();
  if (randomOffset) {
    // Two separate draws are added to the fields themselves: by default the speed ends between 1.6
    // and 2.5.
    bobbingSpeed += RandomRange(randomRange.x, randomRange.y);
    rotationAmount += RandomRange(randomRange.x, randomRange.y);
  }
}

void Generic_WaterBob::Update() {
  const float t = static_cast<float>(ScaledClock(*this));
  eng::Transform& tr = object()->transform;
  const Vec3 p = tr.position();
  // Only the height is overwritten; x and z keep whatever another mover gave them.
  tr.SetPosition({p.x, startPos_.y + bobbingHeight * std::sin(t * bobbingSpeed), p.z});
  // Different rates per axis keep the three rocking angles from swinging in step.
  const float a = rotationAmount * std::sin(t * bobbingSpeed * 0.5f);
  const float b = rotationAmount * std::sin(t * bobbingSpeed * 0.7f);
  const float c = rotationAmount * std::sin(t * bobbingSpeed * 0.9f);
  tr.SetRotation(startRotation_ * Quat::Euler({a, b, c}));
}

QS_COMPONENT(Generic_WaterBob, "Generic_WaterBob") {
  using C = Generic_WaterBob;
  t.Field("bobbingHeight", &C::bobbingHeight)
      .Field("bobbingSpeed", &C::bobbingSpeed)
      .Field("rotationAmount", &C::rotationAmount)
      .Field("randomOffset", &C::randomOffset)
      .Field("randomRange", &C::randomRange);
}

}  // namespace studio
