#pragma once
// Canvas: the root of a UI tree. Its rectangle is the whole screen
// (Engine::screenSize); every size and font below it is scaled by
// ScaleFactor() from canvas units (reference pixels) to screen pixels.
//
// Scale rule (match between width and height in log space):
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// With the default match 0.5 a 1280x720 reference gives scale 1 on a
// 1280x720 screen and also on a 720x1280 portrait phone (where plain
// min(w, h) would shrink everything to 0.56), and 2 on a 2560x1440 screen.
// match 0 follows the width only, 1 the height only.
//
// Canvases draw and take the pointer by sortingOrder (higher on top; ties in
// scene order). A Canvas below another canvas is part of that canvas's tree.
// The topmost object with a Canvas component roots the tree; its first
// enabled Canvas lays it out, and when it has none enabled the whole tree is
// hidden, canvases nested below it included.
//
// A canvas with a `worldCamera` is world-space: it is not drawn on the
// screen and takes no pointer input; it lays out on its camera's target
// texture (texture pixels instead of screen pixels), and whoever shows that
// texture draws it (BuildCanvasDrawList).
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_kind.h"

namespace eng {

class Canvas : public Component {
 public:
  Canvas() { AddKindBits(ui_kind::kCanvas); }
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  Ref<Camera> worldCamera;

  bool IsWorldSpace() const { return static_cast<bool>(worldCamera); }
  // The size the canvas lays out on, in pixels: the screen, or for a
  // world-space canvas its camera's target texture (the screen when the
  // camera has none).
  Vec2 Surface() const;

  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);

  // The first enabled Canvas on `object` itself, or null.
  static Canvas* On(const Object& object);
  // The topmost of `object` and its ancestors that has a Canvas component,
  // enabled or not, or null when none has.
  static const Object* RootObjectOf(const Object& object);
  // The canvas that lays out `object`: Canvas::On of its root object. Null
  // outside any canvas and below a root whose canvases are all disabled.
  static Canvas* RootOf(const Object& object);

  // Brings the layout of every canvas up to date at once: layout groups
  // place their children, scroll views clamp, labels measure their text.
  // Rectangles themselves are always computed on demand.
  static void ForceUpdateCanvases(Engine& engine);
};

}  // namespace eng
