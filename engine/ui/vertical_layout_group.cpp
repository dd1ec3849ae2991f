/*
 * Stacks the child rectangles of an object from the top down, first resizing the group itself if
 * fitHeight is set; Layout and ContentHeight choose children through Placed, so both count the
 * same ones.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

RectTransform* Placed(Object* child) {
  if (!child->ActiveSelf() || child->IsDestroyed()) return nullptr;
  auto* rt = child->GetComponent<RectTransform>();
  return rt && rt->enabled() ? rt : nullptr;
}

}  // namespace

float VerticalLayoutGroup::ContentHeight() const {
  float h = padding.y + padding.w;
  int placed = 0;
  for (int i = 0, n = object()->ChildCount(); i < n; ++i)
    if (RectTransform* rt = Placed(object()->Child(i))) {
      h += childHeight > 0 ? childHeight : rt->Size().y;
      ++placed;
    }
  // Spacing goes only between children: three of 30 with spacing 5 and padding 10 + 10 need 120.
  // Without children the padding alone remains.
  return placed > 0 ? h + spacing * static_cast<float>(placed - 1) : h;
}

void VerticalLayoutGroup::Layout() {
  auto* self = object()->GetComponent<RectTransform>();
  if (!self) return;
  if (fitHeight) {
    const float grow = ContentHeight() - self->Size().y;
    // Adds the difference because sizeDelta is not the height itself when the anchors are apart.
    if (grow != 0) self->sizeDelta.y += grow;
  }
  const float left = padding.x, top = padding.y, right = padding.z;
  float y = top;
  for (int i = 0, n = object()->ChildCount(); i < n; ++i) {
    RectTransform* rt = Placed(object()->Child(i));
    if (!rt) continue;
    // Read before the anchors and sizeDelta change, since Size() depends on them.
    const Vec2 own = rt->Size();
    const float h = childHeight > 0 ? childHeight : own.y;
    // Anchored to the top edge: the pivot sits pivot.y * h below the child's top.
    rt->anchorMin.y = rt->anchorMax.y = 0;
    rt->sizeDelta.y = h;
    rt->anchoredPosition.y = y + rt->pivot.y * h;
    if (controlChildWidth) {
      rt->anchorMin.x = 0;
      rt->anchorMax.x = 1;
      rt->sizeDelta.x = -(left + right);
      // With left 10, right 20 and pivot 0.5 this gives -5: in a group 200 wide the child spans 10
      // to 180.
      rt->anchoredPosition.x = left * (1 - rt->pivot.x) - right * rt->pivot.x;
    } else {
      rt->anchorMin.x = rt->anchorMax.x = 0.5f;
      rt->sizeDelta.x = own.x;
      // Centres the child between the insets whatever its pivot: with the same insets, a 40 wide
      // child with pivot 0 gets -25 and spans 75 to 115.
      rt->anchoredPosition.x = (left - right) * 0.5f - (0.5f - rt->pivot.x) * own.x;
    }
    y += h + spacing;
  }
}

QS_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup") {
  // Late in the late pass: after game code has added or moved children.
  t.RunsInEditor()
      .Order(1000)
      .Field("padding", &VerticalLayoutGroup::padding)
      .Field("spacing", &VerticalLayoutGroup::spacing)
      .Field("controlChildWidth", &VerticalLayoutGroup::controlChildWidth)
      .Field("childHeight", &VerticalLayoutGroup::childHeight)
      .Field("fitHeight", &VerticalLayoutGroup::fitHeight);
}

}  // namespace eng
