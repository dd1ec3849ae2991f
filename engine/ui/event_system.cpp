#include "engine/ui/event_system.h"

#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace eng {

EventSystem& EventSystem::Of(Engine& engine) {
  EventSystem& es = engine.Service<EventSystem>();
  es.engine_ = &engine;
  return es;
}

void EventSystem::DispatchQueued() {
  for (const InputEvent& e : engine_->TakeInput()) Dispatch(e);
}

Selectable* SelectableAt(Vec2 screen) {
  for (Object* o = HitTest(screen); o; o = o->Parent())
    for (Selectable* s : o->GetComponents<Selectable>())
      if (s->IsActiveAndEnabled()) return s;
  return nullptr;
}

void EventSystem::Dispatch(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::PointerDown: PointerDown(event.position); break;
    case InputEvent::Type::PointerUp: PointerUp(event.position); break;
    case InputEvent::Type::PointerMove: PointerMove(event.position); break;
    case InputEvent::Type::Text:
      if (InputField* f = Focused()) f->OnText(event.text);
      break;
    case InputEvent::Type::KeyDown:
      if (InputField* f = Focused()) f->OnKey(event.key);
      break;
  }
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  focused_ = field;
  if (old) old->FocusLost();
}

void EventSystem::SetHovered(Selectable* s) {
  Selectable* old = hovered_.get();
  if (old == s && (!s || s->IsHovered())) return;  // a re-enabled control lost its flag
  if (old) old->SetHovered(false);
  hovered_ = s;
  if (s) s->SetHovered(true);
}

void EventSystem::PointerDown(Vec2 p) {
  Selectable* target = SelectableAt(p);
  SetHovered(target);
  if (InputField* f = Focused(); f && f != target) SetFocus(nullptr);  // a press elsewhere ends the edit
  if (!target || !target->IsInteractable()) return;
  pressed_ = target;
  target->OnPointerDown(p);
}

void EventSystem::PointerUp(Vec2 p) {
  Selectable* target = SelectableAt(p);
  SetHovered(target);
  Selectable* held = pressed_.get();
  pressed_ = nullptr;
  if (held) held->OnPointerUp(p, held == target);
}

void EventSystem::PointerMove(Vec2 p) {
  SetHovered(SelectableAt(p));
  if (Selectable* held = pressed_.get()) held->OnPointerDrag(p);
}

}  // namespace eng
