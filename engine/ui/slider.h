#pragma once
// Slider: a value between minValue and maxValue, set by pressing or dragging
// across the slider's rectangle (left = min, right = max) or from code.
//
// The value read is always clamped to the range (and rounded with
// wholeNumbers), also after minValue or maxValue change. SetValue raises
// onValueChanged when the value read changes; SetValueWithoutNotify does not.
//
// fillRect and handleRect, when set, are placed from the value: the fill
// spans from the left to the value (anchorMin.x 0, anchorMax.x value), the
// handle sits at the value (both anchors' x at the value). The draw list
// gives the front end a default track, fill and handle for parts without a
// graphic of their own.
#include "engine/ui/ui_kind.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng {

class Slider : public Selectable {
 public:
  Slider() { AddKindBits(ui_kind::kSlider); }
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float Value() const;
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, 0..1 (0 for an empty range).
  float NormalizedValue() const;
  // Brings fillRect and handleRect in line with the value.
  void UpdateVisuals();

  void OnPointerDown(Vec2 screen) override;
  void OnPointerDrag(Vec2 screen) override;
  bool DragsItself() const override { return true; }

  static void Describe(TypeBuilder<Slider>& t);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  float Clamped(float value) const;
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 screen);

  float value_ = 0;
};

}  // namespace eng
