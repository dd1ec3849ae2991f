#pragma once
// Raises a scene-bound event on the component's first frame: lets a scene
// file start things (a demo game's Init, say) without code of its own.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace eng {

class StartEvent : public Component {
 public:
  Event<> onStart;

 protected:
  void Start() override { onStart.Invoke(); }
};

}  // namespace eng
