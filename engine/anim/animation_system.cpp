#include "engine/anim/animation_system.h"

#include <algorithm>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace eng {

AnimationSystem& AnimationSystem::Of(Engine& engine) { return engine.Service<AnimationSystem>(); }

void AnimationSystem::AddOverlay(Component& owner, AnimationOverlay& overlay) {
  RemoveOverlay(owner);
  overlays_.push_back({Ref<Component>(&owner), &overlay, nextSeq_++});
  overlaysSorted_ = false;
}

void AnimationSystem::RemoveOverlay(const Component& owner) {
  std::erase_if(overlays_, [&](const OverlayEntry& e) { return !e.owner || e.owner.get() == &owner; });
}

void AnimationSystem::AddAnimator(Animator& animator) {
  RemoveAnimator(animator);
  animators_.push_back(Ref<Animator>(&animator));
}

void AnimationSystem::RemoveAnimator(const Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimationSystem::GiveBack() { GiveBackOrderedAbove(std::numeric_limits<int64_t>::min()); }

void AnimationSystem::GiveBackAbove(const Component& writer) { GiveBackOrderedAbove(writer.ExecutionOrder()); }

void AnimationSystem::GiveBackOrderedAbove(int64_t executionOrder) {
  std::erase_if(overlays_, [](const OverlayEntry& e) { return !e.owner; });
  // The late pass wrote in ascending execution order (ties: the order the
  // overlays joined); unwinding goes the other way. Removals keep the order,
  // and a component's execution order is fixed, so only an addition sorts.
  if (!overlaysSorted_) {
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
      const int oa = a.owner->ExecutionOrder(), ob = b.owner->ExecutionOrder();
      if (oa != ob) return oa > ob;
      return a.seq > b.seq;
    });
    overlaysSorted_ = true;
  }
  // Taken out while it runs, so a give-back that comes back here cannot
  // change the list under the loop; its storage is kept for the next frame.
  std::vector<std::pair<Component*, AnimationOverlay*>> pass;
  pass.swap(givingBack_);
  pass.clear();
  for (auto& e : overlays_) {
    if (e.owner->ExecutionOrder() <= executionOrder) break;  // sorted: the rest write earlier
    pass.emplace_back(e.owner.get(), e.overlay);
  }
  // Destruction is deferred to the end of the frame, so an owner destroyed
  // meanwhile is still in memory and reads as not alive.
  for (auto [owner, overlay] : pass)
    if (owner->Alive()) overlay->GiveBackWrites();
  givingBack_.swap(pass);
}

void AnimationSystem::Run(float dt) {
  GiveBack();
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  auto snapshot = animators_;
  for (auto& a : snapshot)
    if (Animator* animator = a.get(); animator && animator->IsActiveAndEnabled()) animator->Evaluate(dt);
}

}  // namespace eng
