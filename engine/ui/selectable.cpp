#include "engine/ui/selectable.h"

#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace eng {
Selectable::~Selectable() = default;
bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(object());
}
SelectionState Selectable::State() const { return SelectionState::Normal; }
Color Selectable::Tint() const { return normalColor; }
void Selectable::OnPointerDown(Vec2) { pressed_ = true; }
void Selectable::OnPointerDrag(Vec2) {}
void Selectable::OnPointerUp(Vec2, bool) { pressed_ = false; }
void Selectable::Awake() {}
void Selectable::OnDisable() {}
QS_COMPONENT(Selectable, "Selectable") {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}
}  // namespace eng
