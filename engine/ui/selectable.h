#pragma once
// Selectable: the base of the controls the pointer works (Button, Slider,
// InputField). It owns the interactable flag, the hover and press state the
// event system feeds it, and the state tint multiplied onto its target
// graphic when drawn.
//
// A control reacts only while IsInteractable(): its own flag is on, every
// CanvasGroup above allows interaction, and it is active and enabled.
#include "engine/ui/ui_kind.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component {
 public:
  Selectable() { AddKindBits(ui_kind::kSelectable); }
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  // Disabled when not interactable; Pressed while held with the pointer
  // over it; Highlighted while the pointer is over it; Normal otherwise.
  SelectionState State() const;
  // The colour of the current state.
  Color Tint() const;

  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }

  // Pointer callbacks, called by the event system. Down and drag come only
  // while interactable; `Up` says whether the pointer was released over
  // this control.
  virtual void OnPointerDown(Vec2 screen);
  virtual void OnPointerDrag(Vec2 screen);
  virtual void OnPointerUp(Vec2 screen, bool over);
  void SetHovered(bool hovered) { hovered_ = hovered; }
  // True for controls that follow a held pointer (a slider's handle): a
  // scroll view around them does not take their drag.
  virtual bool DragsItself() const { return false; }

 protected:
  ~Selectable() override = 0;  // abstract: scenes place its subclasses
  void OnDisable() override;

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace eng
