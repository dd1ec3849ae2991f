#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//
// Coordinates: y grows DOWN. (0, 0) is the parent's top-left corner and
// (1, 1) its bottom-right, so anchorMin (0, 0) with anchorMax (1, 1)
// stretches over the whole parent. Sizes and positions are in canvas units
// (reference pixels), which the root Canvas scales to screen pixels.
//
//   anchor box   parent rect between anchorMin and anchorMax (fractions)
//   size         anchor box size + sizeDelta
//   pivot point  anchor box point at `pivot` + anchoredPosition
//   rect         placed so that its own `pivot` lies on the pivot point
//
// The object's transform scale (x, y) scales the rectangle about its pivot
// and everything inside it; its transform position (x, y), in canvas units,
// moves the rectangle on top of the anchored position (an offset that
// layout groups leave alone). LocalPosition() includes both;
// SetLocalPosition() works through anchoredPosition. Layout and hit tests
// honour all of them alike. The UI does not rotate rectangles.
//
// An object inside a canvas that carries no RectTransform takes its
// parent's rectangle. A RectTransform outside any canvas lays out on the
// whole screen at scale 1.
#include "engine/ui/ui_kind.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
 public:
  RectTransform() { AddKindBits(ui_kind::kRectTransform); }
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The rectangle on screen, in pixels, from the parent chain up to the root canvas.
  Rect WorldRect() const;
  // The rectangle in its own space: origin at the pivot, canvas units,
  // before the object's own scale: (-pivot.x * w, -pivot.y * h, w, h).
  Rect LocalRect() const;
  // Width and height in canvas units (before the object's own scale).
  Vec2 Size() const { return LocalRect().Size(); }
  // The pivot's position in the parent's own space (origin at the parent's
  // pivot; a canvas's origin is its top-left corner).
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 position);
  // Anchors both at `anchor` and the size given, keeping the pivot.
  void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Stretches over the parent with the given insets (left, top, right, bottom).
  void SetStretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
};

// Layout of an object as the UI sees it: its screen rectangle and the
// pixels per canvas unit on each axis (the canvas scale times the scales of
// the object and its ancestors).
struct UiFrame {
  Rect rect;
  Vec2 scale{1, 1};
};
UiFrame FrameOf(const Object& object);
// The frame of `child` given its parent's frame (cheaper than FrameOf in a walk).
UiFrame ChildFrame(const UiFrame& parent, const Object& child);
// The same inside a walk down from the root canvas `root`: the walk knows
// which canvas lays the tree out, so nothing is looked up.
UiFrame ChildFrame(const UiFrame& parent, const Object& child, const Canvas& root);

}  // namespace eng
