/*
 * Turns pointer positions and code calls into a clamped value and moves the fill and handle
 * anchors to match. Both ways of setting end in Set, which stores, updates the visuals and then
 * notifies. A later range edit can leave value_ outside the range, so reads go through Value().
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

namespace eng {

float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range: in 0.4..2.6, 2.6 rounds to 3 and is brought back to 2. The inner
  // max keeps the bounds ordered when no whole number lies inside.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
  return v;
}

float Slider::Value() const { return Clamped(value_); }

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // This also holds for a reversed range: min 10, max 0 and value 7.5 give 0.25.
  return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
  const float before = Value();
  value_ = Clamped(v);
  UpdateVisuals();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = n;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = n;
    handle->anchorMax.x = n;
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  const Rect r = FrameOf(*object()).rect;
  if (r.w <= 0) return;
  const float n = Clamp01((screen.x - r.x) / r.w);
  SetValue(Lerp(minValue, maxValue, n));
}

void Slider::OnPointerDown(Vec2 screen) {
  Selectable::OnPointerDown(screen);
  SetFromPointer(screen);
}

void Slider::OnPointerDrag(Vec2 screen) {
  // Checked again here because the control may be disabled in mid-press.
  if (IsPressed() && IsInteractable()) SetFromPointer(screen);
}

void Slider::Awake() {
  // The "value" field is bound straight to value_, bypassing Set, so it is clamped here without an
  // event.
  value_ = Clamped(value_);
  UpdateVisuals();
}

// The range may be edited directly; keep the fill and handle in step.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
}

QS_COMPONENT(Slider, "Slider") { Slider::Describe(t); }

}  // namespace eng
