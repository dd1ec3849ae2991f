#include "engine/ui/slider.h"

namespace eng {
float Slider::Value() const { return value_; }
void Slider::SetValue(float v) { value_ = v; }
void Slider::SetValueWithoutNotify(float v) { value_ = v; }
float Slider::NormalizedValue() const { return 0; }
void Slider::UpdateVisuals() {}
void Slider::OnPointerDown(Vec2 s) { Selectable::OnPointerDown(s); }
void Slider::OnPointerDrag(Vec2) {}
void Slider::Awake() { Selectable::Awake(); }
void Slider::LateUpdate() {}
float Slider::Clamped(float v) const { return v; }
void Slider::Set(float v, bool) { value_ = v; }
void Slider::SetFromPointer(Vec2) {}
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
