/*
 * Registers StartEvent by name, with onStart as its reflected field.
 */
#include "engine/core/start_event.h"

#include "engine/core/reflection.h"

namespace eng {
QS_COMPONENT(StartEvent, "StartEvent") { t.Field("onStart", &StartEvent::onStart); }
}  // namespace eng
