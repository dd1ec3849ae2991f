#pragma once
// Graphic: the base of everything the UI draws (Image, RawImage, Label).
// It carries the colour and whether it catches the pointer. A graphic draws
// while it is enabled and its object is active in the hierarchy.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The object's RectTransform, or null.
  RectTransform* rectTransform() const;

 protected:
  // Graphic itself is abstract: only its subclasses are placed in scenes.
  ~Graphic() override = 0;
};

}  // namespace eng
