/*
 * Walks a scene depth first, each parent before its children, and a true from the callback unwinds
 * the whole recursion.
 */
#include "direction/scene_order.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace direction {

namespace {
bool Visit(eng::Object& o, const std::function<bool(eng::Object&)>& visit) {
  // A destroyed object hides its whole subtree, but the walk goes on with its siblings.
  if (o.IsDestroyed()) return false;
  if (visit(o)) return true;
  for (eng::Object* c : o.Children())
    if (Visit(*c, visit)) return true;
  return false;
}
}  // namespace

void InSceneOrder(const eng::Object* member, const std::function<bool(eng::Object&)>& visit) {
  if (!member || !member->GetScene()) return;
  for (eng::Object* root : member->GetScene()->Roots())
    if (Visit(*root, visit)) return;
}

}  // namespace direction
