#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas.h"

namespace eng {

namespace {

// The screen of the object's engine (the default size for a free object).
Vec2 ScreenSize(const Object& object) {
  Engine* e = object.EngineIfAny();
  return e ? e->screenSize : Vec2{1280, 720};
}

// The frame of the object's parent, or of the bare screen for a root object.
UiFrame ParentFrame(const Object& object) {
  if (const Object* p = object.Parent()) return FrameOf(*p);
  Vec2 s = ScreenSize(object);
  return {{0, 0, s.x, s.y}, {1, 1}};
}

// The object's transform position (x, y) moves its rectangle on top of the
// anchored position, as an animation or a script may do.
Vec2 TransformOffset(const Object& object) {
  const Vec3 p = object.transform.localPosition();
  return {p.x, p.y};
}

float AnchorBoxPoint(float origin, float size, float aMin, float aMax, float t) {
  return origin + (aMin + (aMax - aMin) * t) * size;
}

}  // namespace

// The rectangle of `rt` inside the parent frame `parent`.
static UiFrame Place(const RectTransform& rt, const UiFrame& parent, const Object& object) {
  const Rect& p = parent.rect;
  const Vec3 ls = object.transform.localScale();
  const float ls_x = std::fabs(ls.x), ls_y = std::fabs(ls.y);
  const float w = (rt.anchorMax.x - rt.anchorMin.x) * p.w + rt.sizeDelta.x * parent.scale.x;
  const float h = (rt.anchorMax.y - rt.anchorMin.y) * p.h + rt.sizeDelta.y * parent.scale.y;
  const Vec2 offset = rt.anchoredPosition + TransformOffset(object);
  const float px = AnchorBoxPoint(p.x, p.w, rt.anchorMin.x, rt.anchorMax.x, rt.pivot.x) + offset.x * parent.scale.x;
  const float py = AnchorBoxPoint(p.y, p.h, rt.anchorMin.y, rt.anchorMax.y, rt.pivot.y) + offset.y * parent.scale.y;
  UiFrame f;
  f.rect = {px - rt.pivot.x * w * ls_x, py - rt.pivot.y * h * ls_y, w * ls_x, h * ls_y};
  f.scale = {parent.scale.x * ls_x, parent.scale.y * ls_y};
  return f;
}

namespace {
// The canvas on `object` when it is the one that lays it out (the root of a
// UI tree), else null. Only objects with a canvas are walked up from.
const Canvas* RootCanvasOn(const Object& object) {
  if (!(object.ComponentKinds() & ui_kind::kCanvas)) return nullptr;
  const Canvas* root = Canvas::RootOf(object);
  return root && root->object() == &object ? root : nullptr;
}

RectTransform* RectOf(const Object& object) {
  return object.ComponentKinds() & ui_kind::kRectTransform ? object.GetComponent<RectTransform>() : nullptr;
}
}  // namespace

namespace {
// A root canvas covers its surface.
UiFrame RootFrame(const Canvas& root) {
  const Vec2 s = root.Surface();
  const float k = root.ScaleFactor();
  return {{0, 0, s.x, s.y}, {k, k}};
}
}  // namespace

UiFrame ChildFrame(const UiFrame& parent, const Object& child) {
  if (const Canvas* root = RootCanvasOn(child)) return RootFrame(*root);
  if (auto* rt = RectOf(child)) return Place(*rt, parent, child);
  return parent;
}

UiFrame ChildFrame(const UiFrame& parent, const Object& child, const Canvas& root) {
  if (&child == root.object()) return RootFrame(root);
  if (auto* rt = RectOf(child)) return Place(*rt, parent, child);
  return parent;
}

UiFrame FrameOf(const Object& object) { return ChildFrame(ParentFrame(object), object); }

Rect RectTransform::WorldRect() const { return FrameOf(*object()).rect; }

Rect RectTransform::LocalRect() const {
  if (RootCanvasOn(*object())) {
    const UiFrame f = FrameOf(*object());  // a root canvas covers the screen
    return {0, 0, f.rect.w / f.scale.x, f.rect.h / f.scale.y};
  }
  const UiFrame parent = ParentFrame(*object());
  const float w = (anchorMax.x - anchorMin.x) * parent.rect.w / parent.scale.x + sizeDelta.x;
  const float h = (anchorMax.y - anchorMin.y) * parent.rect.h / parent.scale.y + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

namespace {
// The parent's rectangle in its own space: pivot origin for a RectTransform
// parent, top-left origin otherwise (canvases, plain objects).
Rect ParentLocalRect(const Object& object) {
  if (const Object* p = object.Parent())
    if (auto* prt = RectOf(*p)) return prt->LocalRect();
  const UiFrame f = ParentFrame(object);
  return {0, 0, f.rect.w / f.scale.x, f.rect.h / f.scale.y};
}
}  // namespace

Vec2 RectTransform::LocalPosition() const {
  const Rect p = ParentLocalRect(*object());
  return Vec2{AnchorBoxPoint(p.x, p.w, anchorMin.x, anchorMax.x, pivot.x),
              AnchorBoxPoint(p.y, p.h, anchorMin.y, anchorMax.y, pivot.y)} +
         anchoredPosition + TransformOffset(*object());
}

void RectTransform::SetLocalPosition(Vec2 position) {
  anchoredPosition = anchoredPosition + (position - LocalPosition());
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

void RectTransform::SetStretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(top + bottom)};
  // Keep the inset box where the insets say whatever the pivot.
  anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, top * (1 - pivot.y) - bottom * pivot.y};
}

QS_COMPONENT(RectTransform, "RectTransform") {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace eng
