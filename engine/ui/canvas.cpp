/*
 * Works out a canvas's pixel size and scale, finds the canvas that governs an object, and
 * refreshes layout on request. ScaleFactor feeds Surface into ScaleFor; RootOf climbs to the
 * topmost canvas object, then takes its first enabled Canvas.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/vertical_layout_group.h"

namespace eng {

namespace {
int Depth(const Object& o) {
  int d = 0;
  for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}
}  // namespace

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  // A size of zero or less would break the division or the logarithm, so the scale falls back to
  // 1.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  // For example, a 2560x720 screen on a 1280x720 reference gives logs 1 and 0; match 0.5 averages
  // them to 0.5, a scale of about 1.41.
  return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

Vec2 Canvas::Surface() const {
  if (const Camera* cam = worldCamera.get())
    if (const RenderTexture* tex = cam->targetTexture.get())
      return {static_cast<float>(tex->width), static_cast<float>(tex->height)};
  Engine* e = EngineIfAny();
  // Without an engine this matches the default reference resolution, giving scale 1.
  return e ? e->screenSize : Vec2{1280, 720};
}

float Canvas::ScaleFactor() const { return ScaleFor(Surface(), referenceResolution, matchWidthOrHeight); }

Canvas* Canvas::On(const Object& object) {
  Canvas* found = nullptr;
  object.ForEachOfKind<Canvas>(ui_kind::kCanvas, [&](Canvas& c) {
    if (!found && c.enabled()) found = &c;
  });
  return found;
}

const Object* Canvas::RootObjectOf(const Object& object) {
  const Object* found = nullptr;
  // The kind bit spares a cast over every component of every ancestor: UI
  // walks ask this for each object they place.
  for (const Object* o = &object; o; o = o->Parent())
    if (o->ComponentKinds() & ui_kind::kCanvas) found = o;
  // The climb does not stop at the first match, so the last one found is the topmost.
  return found;
}

Canvas* Canvas::RootOf(const Object& object) {
  const Object* root = RootObjectOf(object);
  return root ? On(*root) : nullptr;
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
  // Deepest groups first: a list that fits its children's height is sized
  // before the group it sits in places it.
  std::vector<VerticalLayoutGroup*> groups = FindObjectsOfType<VerticalLayoutGroup>(engine, true);
  // Stable, so groups at equal depth keep the order in which they were found.
  std::stable_sort(groups.begin(), groups.end(), [](const VerticalLayoutGroup* a, const VerticalLayoutGroup* b) {
    return Depth(*a->object()) > Depth(*b->object());
  });
  for (VerticalLayoutGroup* g : groups) g->Layout();
  // Setting the offset to its own value applies the clamp again, after the groups have settled
  // their sizes.
  for (ScrollView* v : FindObjectsOfType<ScrollView>(engine, true)) v->SetOffset(v->Offset());
  for (Label* l : FindObjectsOfType<Label>(engine, true)) l->ForceMeshUpdate();
}

QS_COMPONENT(Canvas, "Canvas") {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera);
}

}  // namespace eng
