/*
 * Combines the settings of nested CanvasGroups by climbing from an object through its parents. The
 * three static queries share that climb and start from 1 or true, so a null object or a chain
 * without enabled groups returns the neutral value.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace eng {

namespace {
// Visits the enabled groups on `object` and its ancestors.
template <class Fn>
void ForEachGroup(const Object* object, Fn fn) {
  for (const Object* o = object; o; o = o->Parent())
    o->ForEachOfKind<CanvasGroup>(ui_kind::kCanvasGroup, [&](const CanvasGroup& g) {
      if (g.enabled()) fn(g);
    });
}
}  // namespace

float CanvasGroup::AlphaAt(const Object* object) {
  float a = 1;
  // Each alpha is clamped before it multiplies: 0.5 below 3 gives 0.5 * 1 = 0.5, so no group can
  // brighten what another dims.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::InteractableAt(const Object* object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const Object* object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

QS_COMPONENT(CanvasGroup, "CanvasGroup") {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace eng
