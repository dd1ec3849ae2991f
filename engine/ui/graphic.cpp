#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace eng {

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

QS_COMPONENT(Graphic, "Graphic") {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
