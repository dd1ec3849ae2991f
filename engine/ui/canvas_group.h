#pragma once
// CanvasGroup: opacity, interactivity and pointer blocking for a subtree.
// Nested groups combine: alpha multiplies, interactable and blocksRaycasts
// are AND-ed over the object's own group and every ancestor's. A disabled
// CanvasGroup component counts as absent.
//   alpha           multiplies the colour alpha of everything drawn below
//   interactable    false: buttons, sliders and fields below do not react
//                   (they still catch the pointer)
//   blocksRaycasts  false: the pointer passes through the subtree to what
//                   lies under it
#include "engine/ui/ui_kind.h"
#include "engine/core/component.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  CanvasGroup() { AddKindBits(ui_kind::kCanvasGroup); }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  float EffectiveAlpha() const { return AlphaAt(object()); }
  bool EffectiveInteractable() const { return InteractableAt(object()); }
  bool EffectiveBlocksRaycasts() const { return BlocksRaycastsAt(object()); }

  // The combined values at any object (1 / true where no group applies).
  static float AlphaAt(const Object* object);
  static bool InteractableAt(const Object* object);
  static bool BlocksRaycastsAt(const Object* object);
};

}  // namespace eng
