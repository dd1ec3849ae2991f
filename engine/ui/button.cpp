/*
 * Turns a release over a pressed, interactable button into onClick, reading the pressed state
 * before the base class handles the release.
 */
#include "engine/ui/button.h"

#include "engine/core/reflection.h"

namespace eng {

void Button::OnPointerUp(Vec2 screen, bool over) {
  const bool wasPressed = IsPressed();
  Selectable::OnPointerUp(screen, over);
  if (wasPressed && over && IsInteractable()) onClick.Invoke();
}

QS_COMPONENT(Button, "Button") { t.Base<Selectable>().Field("onClick", &Button::onClick); }

}  // namespace eng
