#pragma once
// Graphic: the base of everything the UI draws (Image, RawImage, Label).
// It carries the colour and whether it catches the pointer. A graphic draws
// while it is enabled and its object is active in the hierarchy.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/proxy_pool.h"

namespace eng {

class RectTransform;
class UiProducer;

class Graphic : public Component {
 public:
  Graphic();
  // A copy gets a proxy of its own when it is enabled.
  Graphic(const Graphic& other) : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The object's RectTransform, or null.
  RectTransform* rectTransform() const;

 protected:
  // Graphic itself is abstract: only its subclasses are placed in scenes.
  ~Graphic() override = 0;
  // The proxy in the engine's UI producer lives while the graphic draws.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiProducer;
  RenderHandle proxy_;
  UiProducer* producer_ = nullptr;  // the one that holds proxy_
};

}  // namespace eng
