/*
 * Routes input events to UI controls. Pointer events hit-test the screen and climb from the hit
 * object to a Selectable or ScrollView, while text and keys go to the focused field. PointerDown
 * records the held control, the scroll view and the drag origin; PointerMove chooses from them
 * between dragging and scrolling, and PointerUp ends both. Of() sets the engine pointer that the
 * handlers use, so it has to come before any dispatch.
 */
#include "engine/ui/hit_test.h"
#include "engine/ui/event_system.h"

#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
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

namespace {
// Disabled Selectables are skipped, so the climb can end at a control further up. Interactability
// is left to PointerDown, which lets a non-interactable control still take the hover.
Selectable* SelectableAbove(Object* hit) {
  for (Object* o = hit; o; o = o->Parent()) {
    Selectable* found = nullptr;
    o->ForEachOfKind<Selectable>(ui_kind::kSelectable, [&](Selectable& s) {
      if (!found && s.IsActiveAndEnabled()) found = &s;
    });
    if (found) return found;
  }
  return nullptr;
}
}  // namespace

Selectable* SelectableAt(Engine& engine, Vec2 screen) { return SelectableAbove(HitTest(engine, screen)); }

ScrollView* ScrollViewAbove(Object* hit) {
  for (Object* o = hit; o; o = o->Parent()) {
    // The first scroll view on the object decides, enabled or not.
    ScrollView* first = nullptr;
    o->ForEachOfKind<ScrollView>(ui_kind::kScrollView, [&](ScrollView& v) {
      if (!first) first = &v;
    });
    if (first && first->IsActiveAndEnabled()) return first;
  }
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
    case InputEvent::Type::Wheel: Wheel(event.position, event.wheel); break;
  }
}

void EventSystem::SetFocus(InputField* field) {
  InputField* old = focused_.get();
  if (old == field) return;
  // The focus moves before FocusLost raises onEndEdit, so a listener already sees the new focus
  // and can change it again.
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
  Object* hit = HitTest(*engine_, p);
  Selectable* target = SelectableAbove(hit);
  dragView_ = ScrollViewAbove(hit);
  dragFrom_ = p;
  dragging_ = false;
  SetHovered(target);
  if (InputField* f = Focused(); f && f != target) SetFocus(nullptr);  // a press elsewhere ends the edit
  // Hover and focus are settled before this check: pressing a non-interactable control still ends
  // another field's edit, but the control is neither held nor told of the press.
  if (!target || !target->IsInteractable()) return;
  pressed_ = target;
  target->OnPointerDown(p);
}

void EventSystem::PointerUp(Vec2 p) {
  Selectable* target = SelectableAt(*engine_, p);
  SetHovered(target);
  Selectable* held = pressed_.get();
  // The press and drag state is cleared before the control hears of the release, so its handlers
  // find Pressed() null.
  pressed_ = nullptr;
  dragView_ = nullptr;
  dragging_ = false;
  if (held) held->OnPointerUp(p, held == target);
}

void EventSystem::PointerMove(Vec2 p) {
  SetHovered(SelectableAt(*engine_, p));
  Selectable* held = pressed_.get();
  if (ScrollView* view = dragView_.get(); view && !(held && held->DragsItself())) {
    // A move of exactly 10 pixels keeps the press; 11 starts the scroll. dragFrom_ still holds the
    // press point then, so moves to 11 and 15 along one axis pass deltas of 11 and 4.
    if (!dragging_ && (p - dragFrom_).Length() > kDragThreshold) {
      dragging_ = true;
      pressed_ = nullptr;  // the press became a scroll: no click on release
      if (held) held->OnPointerUp(p, false);
      held = nullptr;
    }
    if (dragging_) {
      view->OnDrag(p - dragFrom_);
      dragFrom_ = p;
      return;
    }
  }
  if (held) held->OnPointerDrag(p);
}

void EventSystem::Wheel(Vec2 p, float steps) {
  if (ScrollView* view = ScrollViewAbove(HitTest(*engine_, p))) view->OnWheel(steps);
}

}  // namespace eng
