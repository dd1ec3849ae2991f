#pragma once
// The walk down a canvas tree that drawing and hit testing share: the root
// canvases in drawing order, and a depth-first visit of each tree with its
// frames, alpha, pointer blocking and mask clipping.
#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_kind.h"

namespace eng::ui_walk {

inline bool Has(const Object& o, uint32_t kind) { return (o.ComponentKinds() & kind) != 0; }

// Components of a kind on one object, in order, skipping those being destroyed.
template <class T, class Fn>
void ForEachOfKind(const Object& o, uint32_t kind, Fn fn) {
  o.ForEachOfKind<T>(kind, fn);
}

inline bool HasGraphic(const Object* o) {
  bool found = false;
  if (o) ForEachOfKind<Graphic>(*o, ui_kind::kGraphic, [&](Graphic&) { found = true; });
  return found;
}

// The root canvases of the engine's loaded scenes, in drawing order: found
// from the scene roots down, so a canvas below another is never a root.
// World-space ones (drawn on their camera's texture) go to `world` when given.
inline void FindRootCanvases(Object& o, std::vector<Canvas*>& out, std::vector<Canvas*>* world) {
  if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
  if (Has(o, ui_kind::kCanvas)) {  // the root of a tree: none below is a root
    if (Canvas* root = Canvas::On(o)) {
      if (!root->IsWorldSpace()) out.push_back(root);
      else if (world) world->push_back(root);
    }
    return;
  }
  for (int i = 0; i < o.ChildCount(); ++i) FindRootCanvases(*o.Child(i), out, world);
}

inline void RootCanvases(Engine& engine, std::vector<Canvas*>& out, std::vector<Canvas*>* world = nullptr) {
  out.clear();
  if (world) world->clear();
  const SceneManager& scenes = engine.scenes();
  for (size_t i = 0; i < scenes.LoadedCount(); ++i) {
    const Scene& s = *scenes.LoadedAt(i);
    for (size_t r = 0; r < s.RootCount(); ++r)
      if (Object* root = s.RootAt(r)) FindRootCanvases(*root, out, world);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

// What a RectMask above an object lets through, in screen pixels.
struct Clip {
  bool on = false;
  Rect rect;
  bool Hides(const Rect& r) const { return on && Rect::Intersect(rect, r).Empty(); }
  bool Holds(Vec2 p) const { return !on || rect.Contains(p); }
};

// One depth-first pass over a canvas tree: the frame of each object comes
// from its parent's (the root canvas covers the screen), alpha, pointer
// blocking and mask clipping are carried down, children are visited in place.
template <class Visitor>
void Walk(const Canvas& root, Object& o, const UiFrame& frame, float parentAlpha, bool parentBlocks,
          const Clip& parentClip, Visitor& visit) {
  if (o.IsDestroyed()) return;  // already torn down (destroyed while being created)
  float alpha = parentAlpha;
  bool blocks = parentBlocks;
  Clip clip = parentClip;
  ForEachOfKind<CanvasGroup>(o, ui_kind::kCanvasGroup, [&](CanvasGroup& g) {
    if (!g.enabled()) return;
    alpha *= Clamp01(g.alpha);
    blocks = blocks && g.blocksRaycasts;
  });
  if (Has(o, ui_kind::kGraphic | ui_kind::kSlider))
    for (const auto& c : o.Components()) {
      if (!c->enabled() || c->IsDestroyed()) continue;
      const uint32_t bits = c->KindBits();
      if (bits & ui_kind::kGraphic) visit.Graphic(static_cast<Graphic&>(*c), frame, alpha, blocks, clip);
      else if (bits & ui_kind::kSlider) visit.Slider(static_cast<Slider&>(*c), frame, alpha, blocks, clip);
    }
  // A mask clips what lies below its object, not the object's own graphics.
  bool masked = false;
  ForEachOfKind<Component>(o, ui_kind::kRectMask, [&](Component& m) { masked = masked || m.enabled(); });
  if (masked) {
    clip.rect = clip.on ? Rect::Intersect(clip.rect, frame.rect) : frame.rect;
    clip.on = true;
  }
  for (int i = 0; i < o.ChildCount(); ++i) {
    Object& child = *o.Child(i);
    if (!child.ActiveInHierarchy()) continue;
    Walk(root, child, ChildFrame(frame, child, root), alpha, blocks, clip, visit);
  }
}

template <class Visitor>
void WalkCanvas(Canvas& canvas, Visitor& visit) {
  Object& root = *canvas.object();
  Walk(canvas, root, FrameOf(root), CanvasGroup::AlphaAt(root.Parent()), CanvasGroup::BlocksRaycastsAt(root.Parent()),
       Clip{}, visit);
}


}  // namespace eng::ui_walk
