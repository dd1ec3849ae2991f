/*
 * Derives the selection state and tint on demand from the interactable test and two flags,
 * hovered_ and pressed_, that the pointer calls set. An override of OnPointerDown has to call the
 * base one, as Slider does, or State() never reports Pressed.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"

namespace eng {

// A pure virtual destructor still needs a body, since the destructors of subclasses call it.
Selectable::~Selectable() = default;

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(object());
}

SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // A held press dragged off the control reads Normal, and Pressed again if the pointer returns
  // before release.
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::Tint() const {
  switch (State()) {
    case SelectionState::Normal: return normalColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Disabled: return disabledColor;
  }
  return normalColor;
}

void Selectable::OnPointerDown(Vec2) { pressed_ = true; }
void Selectable::OnPointerDrag(Vec2) {}
void Selectable::OnPointerUp(Vec2, bool) { pressed_ = false; }

void Selectable::OnDisable() {
  // A control that leaves mid-press must not click when it comes back.
  pressed_ = false;
  hovered_ = false;
}

QS_COMPONENT(Selectable, "Selectable") {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace eng
