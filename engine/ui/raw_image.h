#pragma once
// RawImage: a texture (a PNG under content/images/, loaded by the front end
// by name) shown through a texture rectangle in texture units, so that
// moving uvRect scrolls the picture. Coordinates outside 0..1 repeat the
// texture when `repeat` is true and clamp to its edge otherwise.
#include "engine/ui/ui_kind.h"
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace eng {

class RawImage : public Graphic {
 public:
  RawImage() { AddKindBits(ui_kind::kRawImage); }
  std::string texture;
  Rect uvRect{0, 0, 1, 1};
  bool repeat = false;
};

}  // namespace eng
