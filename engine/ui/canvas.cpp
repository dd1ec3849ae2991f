#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace eng {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

Vec2 Canvas::Surface() const {
  if (const Camera* cam = worldCamera.get())
    if (const RenderTexture* tex = cam->targetTexture.get())
      return {static_cast<float>(tex->width), static_cast<float>(tex->height)};
  Engine* e = Engine::Current();
  return e ? e->screenSize : Vec2{1280, 720};
}

float Canvas::ScaleFactor() const { return ScaleFor(Surface(), referenceResolution, matchWidthOrHeight); }

Canvas* Canvas::RootOf(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* o = &object; o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

void Canvas::ForceUpdateCanvases() {
  for (Label* l : FindObjectsOfType<Label>(true)) l->ForceMeshUpdate();
}

QS_COMPONENT(Canvas, "Canvas") {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera);
}

}  // namespace eng
