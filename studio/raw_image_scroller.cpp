/*
 * Slides the texture rectangle of a raw image a little each frame, so that its picture seems to
 * move without end. Awake finds the image and takes its authored offset as the start; Update then
 * settles the speed, moves and wraps the offset and writes the rectangle back. With random speeds
 * on, OnEnable sets the timers and UpdateRandomSpeed advances them before the offset moves. The
 * image, offset, speeds and timers are shared through run_.
 */
#include "studio/raw_image_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text_excerpt.h"
#include "engine/storage/resources.h"
#include "studio/studio_time.h"

namespace studio {

using eng::Vec2;

namespace {
// Keeps the fraction, for negative values too: 1.25 gives 0.25 and -0.25 gives 0.75. A tiny
// negative can round to exactly 1, which a repeating texture shows the same as 0.
float Wrap01(float v) { return std::clamp(v - std::floor(v), 0.0f, 1.0f); }
float Smoothstep(float x) { return x * x * (3 - 2 * x); }
}  // namespace

void RawImageScroller::Awake() {
  run_->image = GetComponent<eng::RawImage>();
  if (eng::RawImage* img = run_->image.get()) run_->offset = {img->uvRect.x, img->uvRect.y};
  SetRepeat();
}

void RawImageScroller::SetRepeat() {
  if (eng::RawImage* img = run_->image.get())
    if (!img->texture.empty()) img->repeat = true;
}

void RawImageScroller::SetTexture(std::string texture) {
  // An unknown name would be drawn as a plain strip of the image's colour.
  if (!eng::Resources::Of(engine()).HasPicture(texture)) {
    eng::Log::Warning("[RawImageScroller] Immagine sconosciuta \"" + eng::Excerpt(texture) +
                          "\": resta quella di prima.",
                      object());
    return;
  }
  // A call that comes before Awake finds no image stored yet, so it is looked up here as well.
  if (!run_->image) run_->image = GetComponent<eng::RawImage>();
  if (eng::RawImage* img = run_->image.get()) img->texture = std::move(texture);
  SetRepeat();
}

void RawImageScroller::OnEnable() {
  if (!randomSpeed) return;
  const Vec2 v = RandomSpeed();
  run_->targetSpeed = run_->currentSpeed = v;
  // A blend timer already at its end sends UpdateRandomSpeed straight to the target, so scrolling
  // starts at full speed instead of easing in.
  run_->blendTimer = transitionTime;
  run_->changeTimer = 0;
}

Vec2 RawImageScroller::RandomSpeed() const {
  const float x = RandomRange(speedRangeX.x, speedRangeX.y);
  const float y = RandomRange(speedRangeY.x, speedRangeY.y);
  return {x, y};
}

void RawImageScroller::UpdateRandomSpeed(float dt) {
  Run& r = *run_;
  r.changeTimer += dt;
  if (r.changeTimer >= changeInterval) {
    r.startSpeed = r.currentSpeed;
    // The overshoot is carried over: with an interval of 5, a timer at 5.02 goes on from 0.02, so
    // frame lengths do not push later changes back.
    r.changeTimer -= changeInterval;
    r.targetSpeed = RandomSpeed();
    r.blendTimer = 0;
  }
  // A transitionTime of 0 fails this test, so the division below never meets a zero and the new
  // speed applies at once.
  if (r.blendTimer < transitionTime) {
    r.blendTimer += dt;
    const float k = Smoothstep(std::clamp(r.blendTimer / transitionTime, 0.0f, 1.0f));
    r.currentSpeed = r.startSpeed + (r.targetSpeed - r.startSpeed) * k;
  } else {
    r.currentSpeed = r.targetSpeed;
  }
}

void RawImageScroller::Update() {
  const float dt = useUnscaledTime ? UnscaledDeltaTime(*this) : ScaledDeltaTime(*this);
  if (randomSpeed) UpdateRandomSpeed(dt);
  else run_->currentSpeed = speed;
  Vec2& o = run_->offset;
  // Subtracting moves the window left over the picture, so a positive x speed shows the picture
  // moving right.
  o = o - run_->currentSpeed * dt;
  o = {Wrap01(o.x), Wrap01(o.y)};
  if (eng::RawImage* img = run_->image.get()) img->uvRect = {o.x, o.y, tiling.x, tiling.y};
}

void RawImageScroller::OnDesignerChanged() {
  speedRangeX.y = std::max(speedRangeX.y, speedRangeX.x);
  speedRangeY.y = std::max(speedRangeY.y, speedRangeY.x);
  tiling = {std::max(tiling.x, 0.01f), std::max(tiling.y, 0.01f)};
  // A blend no longer than the interval can reach its target before the next speed is picked.
  transitionTime = std::min(transitionTime, changeInterval);
}

void RawImageScroller::Describe(eng::TypeBuilder<RawImageScroller>& t) {
  using C = RawImageScroller;
  t.Field("speed", &C::speed)
      .Tooltip(
          "Scroll speed in textures per second. (0.1, 0) = moves right, one full texture every 10 seconds. Negative "
          "values reverse the direction.")
      .Field("tiling", &C::tiling)
      .Min(0.01)
      .Field("useUnscaledTime", &C::useUnscaledTime)
      .Field("randomSpeed", &C::randomSpeed, "Random speed")
      .Tooltip(
          "Every few seconds pick a new random speed within the ranges below (the 'speed' field above is ignored).")
      .Field("speedRangeX", &C::speedRangeX, "Random speed")
      .Ordered()
      .Tooltip("Min / max speed on X. Use a negative min to allow both directions.")
      .Field("speedRangeY", &C::speedRangeY, "Random speed")
      .Ordered()
      .Tooltip("Min / max speed on Y. Use a negative min to allow both directions.")
      .Field("changeInterval", &C::changeInterval, "Random speed")
      .Tooltip("Seconds between one random speed and the next.")
      .Min(0.1)
      .Field("transitionTime", &C::transitionTime, "Random speed")
      .Tooltip("Seconds to blend smoothly into the new speed (0 = instant change).")
      .Min(0)
      .MaxField("changeInterval")
      .Op("SetTexture", &C::SetTexture);
}

QS_COMPONENT(RawImageScroller, "RawImageScroller") { RawImageScroller::Describe(t); }

}  // namespace studio
