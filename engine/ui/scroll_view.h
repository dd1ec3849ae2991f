#pragma once
// ScrollView: a vertical list that scrolls when its content is taller than
// the view. The view is this object's rectangle; `content` is a child
// rectangle (often with a VerticalLayoutGroup that fits its height) that
// moves up and down under it. Put a RectMask beside it so that what
// scrolls out of the view is neither drawn nor hit.
//
// The pointer scrolls it by dragging anywhere over it (a press that moves
// further than a small threshold becomes a drag and presses no button) or
// with the wheel. The offset is kept between 0 (content top at the view's
// top) and MaxOffset() (content bottom at the view's bottom), also when
// the content changes size.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/ui/ui_kind.h"

namespace eng {

class RectTransform;

class ScrollView : public Component {
 public:
  ScrollView() { AddKindBits(ui_kind::kScrollView); }
  Ref<RectTransform> content;
  // Canvas units moved by one wheel step.
  float scrollSensitivity = 40;

  // How far the content is scrolled up, in canvas units.
  float Offset() const;
  float MaxOffset() const;
  // Scrolls to `offset`, clamped to 0..MaxOffset().
  void SetOffset(float offset);
  void ScrollBy(float delta) { SetOffset(Offset() + delta); }

  // Pointer input from the event system: a drag by `screenDelta` pixels
  // moves the content with the pointer; a wheel step away from the user
  // (positive) shows what is above.
  void OnDrag(Vec2 screenDelta);
  void OnWheel(float steps);

 protected:
  void LateUpdate() override { SetOffset(Offset()); }
};

}  // namespace eng
