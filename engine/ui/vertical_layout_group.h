#pragma once
// VerticalLayoutGroup: places the children of its object one under the
// other, top to bottom in child order, inside its rectangle less `padding`,
// with `spacing` between them. Children that are inactive or carry no
// RectTransform take no place.
//
// Each placed child is anchored to the top edge. Its width fills the inner
// width when `controlChildWidth` is set, else it keeps its own width and is
// centred. Its height is `childHeight` when that is above 0, else its own.
// With `fitHeight` the group's own height grows or shrinks to hold all its
// children (a scrolling list's content does this); give such a group a top
// pivot so that it grows downwards.
//
// It lays out in the late pass of every frame (also in edit mode) and at
// once in Canvas::ForceUpdateCanvases(). It writes only the children's
// anchors, pivot-relative positions and sizes, never their scale or offset.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class VerticalLayoutGroup : public Component {
 public:
  // Insets of the children from the group's edges: left, top, right, bottom.
  Vec4 padding{0, 0, 0, 0};
  float spacing = 0;
  bool controlChildWidth = true;
  float childHeight = 0;
  bool fitHeight = false;

  // Places the children now.
  void Layout();
  // The height the children need, padding included, in canvas units.
  float ContentHeight() const;

 protected:
  void LateUpdate() override { Layout(); }
};

}  // namespace eng
