#pragma once
// The component side of a proxy: a drawn component derives from ProxyWriter
// too, joins the render world when it starts being drawn and leaves when it
// stops, and the world calls its WriteProxy at the next extraction after it
// said something changed. So an unchanged scene writes nothing per frame.
//
// What counts as "changed" is up to the component: its own setters call
// MarkChanged, and the transforms it watches call it when they move. A
// component whose drawn state lives in plain fields that others write (or in
// other objects it does not own) joins as polled: written every extraction,
// where ProxyPool::Set still counts a change only when the value differs.
#include <cstdint>

#include "engine/core/transform.h"

namespace eng {

class RenderWorld;

class ProxyWriter : public TransformWatcher {
 public:
  ProxyWriter() = default;
  ProxyWriter(const ProxyWriter&) : ProxyWriter() {}  // a copy joins on its own
  ProxyWriter& operator=(const ProxyWriter&) = delete;

  RenderWorld* world() const { return world_; }

 protected:
  ~ProxyWriter();

  // Joins `world` (nothing when already in it): written at the next
  // extraction, and at every one when `polled`.
  void JoinRenderWorld(RenderWorld& world, bool polled = false);
  // Leaves the world and stops watching the transform; safe when not in one.
  void LeaveRenderWorld();
  // Asks for a WriteProxy at the next extraction (nothing when not joined).
  void MarkChanged();
  // Calls MarkChanged whenever `transform` moves, until LeaveRenderWorld.
  void WatchTransform(Transform& transform);

  void TransformChanged() override { MarkChanged(); }

 private:
  friend class RenderWorld;
  // Brings the component's proxies up to date.
  virtual void WriteProxy(RenderWorld& world) = 0;

  static constexpr uint32_t kNone = UINT32_MAX;
  RenderWorld* world_ = nullptr;
  Transform* watched_ = nullptr;
  uint32_t allSlot_ = kNone;
  uint32_t queueSlot_ = kNone;
  uint32_t polledSlot_ = kNone;
};

}  // namespace eng
