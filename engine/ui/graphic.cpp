/*
 * Attaches a graphic to its engine's UI producer while it is enabled, and detaches it afterwards.
 */
#include "engine/ui/graphic.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_kind.h"
#include "engine/ui/ui_producer.h"

namespace eng {

Graphic::Graphic() { AddKindBits(ui_kind::kGraphic); }

// Pure virtual in the class, the destructor still needs this body because derived destructors call
// it.
Graphic::~Graphic() = default;

void Graphic::OnEnable() { UiProducer::Of(engine()).Attach(*this); }

void Graphic::OnDisable() {
  // Detaching goes through the stored producer; null means none holds a proxy.
  if (producer_) producer_->Detach(*this);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

QS_COMPONENT(Graphic, "Graphic") {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
