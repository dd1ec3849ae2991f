#include "engine/ui/button.h"

#include "engine/core/reflection.h"

namespace eng {
void Button::OnPointerUp(Vec2 screen, bool over) { Selectable::OnPointerUp(screen, over); }
QS_COMPONENT(Button, "Button") { t.Base<Selectable>().Field("onClick", &Button::onClick); }
}  // namespace eng
