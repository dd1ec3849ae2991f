#pragma once
// The animation pass of an engine's frame. Each frame, in this order:
//   1. overlays give back what they laid over last frame's animated values,
//      the last writer first (reverse execution order), so stacked writers on
//      one value unwind exactly and nothing compounds from frame to frame;
//   2. every active and enabled Animator advances its state machines, writes
//      its clips' bone and blendshape values and runs its IK passes.
// Late updates (the components that combine with the animated values) run
// after it.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/entity.h"

namespace eng {

class Animator;
class Component;
class Engine;

// A component that writes over animated values in its late update and takes
// the writes back before the next animation.
class AnimationOverlay {
 public:
  virtual void GiveBackWrites() = 0;

 protected:
  ~AnimationOverlay() = default;
};

class AnimationSystem {
 public:
  // The system of `engine`; it runs in the engine's Animation phase.
  static AnimationSystem& Of(Engine& engine);

  // `owner` is the overlay itself, as a component: its execution order sets
  // the give-back order, and a destroyed owner is dropped.
  void AddOverlay(Component& owner, AnimationOverlay& overlay);
  void RemoveOverlay(const Component& owner);
  void AddAnimator(Animator& animator);
  void RemoveAnimator(const Animator& animator);

  // One animation pass over `dt` seconds of scaled time.
  void Run(float dt);
  // Every overlay gives back, the last writer first.
  void GiveBack();
  // The overlays that write after `writer` in the late pass (a higher
  // execution order) give back now, the last writer first. A writer that puts
  // values back outside the give-back pass (a release, a disable) calls this
  // first, so it finds its own writes rather than what a later overlay made of
  // them; those overlays simply write again in the next late pass.
  void GiveBackAbove(const Component& writer);

 private:
  struct OverlayEntry {
    Ref<Component> owner;
    AnimationOverlay* overlay;
    uint64_t seq;
  };
  void GiveBackOrderedAbove(int64_t executionOrder);

  std::vector<OverlayEntry> overlays_;
  bool overlaysSorted_ = true;  // in give-back order; an added overlay may not be
  // The give-back pass walks a copy: a give-back may disable another overlay.
  // Owners are checked as they come: one may destroy another.
  std::vector<std::pair<Component*, AnimationOverlay*>> givingBack_;
  std::vector<Ref<Animator>> animators_;
  uint64_t nextSeq_ = 1;
};

}  // namespace eng
