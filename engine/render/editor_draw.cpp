/*
 * Each extraction gathers the shapes afresh into next_ and compares them with the last published
 * set, so the return value tells whether anything changed.
 */
#include "engine/render/editor_draw.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng {

void NotifyDrawEditor(Component& component, EditorDraw& draw) { component.OnDrawEditor(draw); }

bool EditorDrawProducer::Extract(RenderWorld&) {
  next_.Clear();
  if (!engine_.IsPlaying())
    for (Scene* scene : engine_.scenes().Loaded())
      for (Object* root : scene->Roots())
        root->Walk([this](Object& o) {
          if (!o.ActiveInHierarchy()) return;
          for (const auto& c : o.Components())
            if (c->enabled() && !c->IsDestroyed()) NotifyDrawEditor(*c, next_);
        });
  if (next_ == shapes_) return false;
  // Swapping instead of copying leaves the old set in next_, where the next extraction clears it
  // and can reuse its storage.
  std::swap(next_, shapes_);
  return true;
}

}  // namespace eng
