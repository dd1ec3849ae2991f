#pragma once
// The UI event system: an engine service that, in the Input phase, takes the
// frame's queued input (Engine::TakeInput) and dispatches it.
//   PointerDown  picks the topmost raycast target under the pointer (see
//                HitTest) and the nearest Selectable on it or above it. An
//                interactable one is pressed; an input field takes the focus.
//                A press anywhere else ends the focused field's edit.
//   PointerMove  updates hover (the Highlighted state) and drags the pressed
//                control.
//   PointerUp    releases the pressed control, telling it whether the
//                pointer is still over it (a Button clicks only then).
//   Text, keys   go to the focused input field.
//   Wheel        scrolls the ScrollView under the pointer.
// A press over a ScrollView that moves further than kDragThreshold pixels
// becomes a drag of that view: the pressed button is let go without a
// click. Controls that drag themselves (a slider) keep the pointer.
// Every engine runs it in its Input phase from the start.
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/input.h"

namespace eng {

class InputField;
class Object;
class ScrollView;
class Selectable;

class EventSystem {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of `engine`; it runs in the engine's Input phase.
  static EventSystem& Of(Engine& engine);

  // Delivers one event now.
  void Dispatch(const InputEvent& event);
  // Delivers the frame's queued input (the Input phase's system).
  void DispatchQueued();

  InputField* Focused() const { return focused_.get(); }
  // Moves the focus (null: none); the field losing it ends its edit.
  void SetFocus(InputField* field);
  Selectable* Hovered() const { return hovered_.get(); }
  Selectable* Pressed() const { return pressed_.get(); }
  // The scroll view being dragged, or null.
  ScrollView* Dragging() const { return dragging_ ? dragView_.get() : nullptr; }

  static constexpr float kDragThreshold = 10;

 private:
  friend class InputField;
  // Drops the focus without ending the edit (Enter ends it itself).
  void ReleaseFocusQuietly() { focused_ = nullptr; }
  void PointerDown(Vec2 p);
  void PointerUp(Vec2 p);
  void PointerMove(Vec2 p);
  void SetHovered(Selectable* s);
  void Wheel(Vec2 p, float steps);

  Engine* engine_ = nullptr;
  Ref<InputField> focused_;
  Ref<Selectable> hovered_;
  Ref<Selectable> pressed_;
  Ref<ScrollView> dragView_;  // the view under the last press
  Vec2 dragFrom_;             // where the press was, then the last drag point
  bool dragging_ = false;
};

// The Selectable that a press at `screen` reaches (on the hit object or its
// nearest ancestor), or null.
Selectable* SelectableAt(Engine& engine, Vec2 screen);
// The nearest enabled ScrollView on `object` or above it, or null.
ScrollView* ScrollViewAbove(Object* object);

}  // namespace eng
