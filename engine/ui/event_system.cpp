#include "engine/ui/event_system.h"

#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace eng {
EventSystem& EventSystem::Of(Engine& engine) {
  EventSystem& es = engine.Service<EventSystem>();
  if (!es.engine_) {
    es.engine_ = &engine;
    engine.OnPhase(Phase::Input, [&es] {
      for (const InputEvent& e : es.engine_->TakeInput()) es.Dispatch(e);
    });
  }
  return es;
}
void EventSystem::Dispatch(const InputEvent&) {}
void EventSystem::SetFocus(InputField* f) { focused_ = f; }
void EventSystem::PointerDown(Vec2) {}
void EventSystem::PointerUp(Vec2) {}
void EventSystem::PointerMove(Vec2) {}
void EventSystem::SetHovered(Selectable* s) { hovered_ = s; }
Selectable* SelectableAt(Vec2) { return nullptr; }
}  // namespace eng
