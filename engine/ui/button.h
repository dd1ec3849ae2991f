#pragma once
// Button: raises onClick when the pointer goes down and up on it while it is
// interactable. Scene files bind onClick's persistent calls; code listens
// with onClick.Connect, keeping the returned connection as long as it listens.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public Selectable {
 public:
  Event<> onClick;

  void OnPointerUp(Vec2 screen, bool over) override;
};

}  // namespace eng
