#pragma once
// Virtual cameras: framings the camera system can film through. One is on
// air at a time: among the active and enabled ones, the highest `priority`,
// and among equals the one activated last. Switching cameras is activating
// and deactivating their objects (or changing priorities).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"

namespace eng {

class Engine;

// While live it keeps a VirtualCameraProxy (polled: its fields are plain).
class VirtualCamera : public Component, public ProxyWriter {
 public:
  int priority = 10;
  // Its lens (engine/render/projection.h): degrees of vertical view, world
  // units to the near and far clip planes.
  float fieldOfView = 40;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  uint64_t ActivationSeq() const { return activation_; }
  // The camera on air in `engine`, or null when no virtual camera is live.
  static VirtualCamera* OnAir(Engine& engine);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void WriteProxy(RenderWorld& world) override;
  uint64_t activation_ = 0;
  RenderHandle proxy_;
};

}  // namespace eng
