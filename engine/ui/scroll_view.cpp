/*
 * Scrolls a content rectangle by writing nothing but its anchoredPosition.y; the offset is not
 * stored but derived from the two rectangles on each read. Drags and wheel steps become
 * canvas-unit deltas for ScrollBy, which ends in SetOffset, where the clamping happens. LateUpdate
 * sends the current offset through the same path.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// Top edge and height of a rectangle in its parent's own space.
struct Span {
  float top = 0, height = 0;
};
Span SpanOf(const RectTransform& rt) {
  const Rect local = rt.LocalRect();
  return {rt.LocalPosition().y + local.y, local.h};
}

}  // namespace

float ScrollView::Offset() const {
  RectTransform* c = content.get();
  auto* view = object()->GetComponent<RectTransform>();
  if (!c || !view || c->object()->Parent() != object()) return 0;
  // Both tops are in the view's own space only because the content is its direct child: view top
  // -50 and content top -80 give 30.
  return view->LocalRect().y - SpanOf(*c).top;
}

float ScrollView::MaxOffset() const {
  RectTransform* c = content.get();
  auto* view = object()->GetComponent<RectTransform>();
  if (!c || !view) return 0;
  return std::max(0.0f, SpanOf(*c).height - view->LocalRect().h);
}

void ScrollView::SetOffset(float offset) {
  RectTransform* c = content.get();
  if (!c || c->object()->Parent() != object()) return;
  const float target = std::clamp(offset, 0.0f, MaxOffset());
  // A larger offset needs a smaller y: from 30 to 50 the move is -20.
  const float move = Offset() - target;
  if (move != 0) c->anchoredPosition.y += move;
}

void ScrollView::OnDrag(Vec2 screenDelta) {
  const float scale = FrameOf(*object()).scale.y;
  if (scale > 0) ScrollBy(-screenDelta.y / scale);
}

void ScrollView::OnWheel(float steps) { ScrollBy(-steps * scrollSensitivity); }

QS_COMPONENT(ScrollView, "ScrollView") {
  // After the layout groups have sized the content.
  t.RunsInEditor()
      .Order(1010)
      .Field("content", &ScrollView::content)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
      .Op("ScrollBy", &ScrollView::ScrollBy)
      .Op("SetOffset", &ScrollView::SetOffset);
}

}  // namespace eng
