#pragma once
// RectMask: what lies below this object is drawn and takes the pointer only
// inside this object's rectangle (a scrolling list's view uses it). Masks
// nest: a mask inside another clips to both.
#include "engine/core/component.h"
#include "engine/ui/ui_kind.h"

namespace eng {

class RectMask : public Component {
 public:
  RectMask() { AddKindBits(ui_kind::kRectMask); }
};

}  // namespace eng
