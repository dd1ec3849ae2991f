#pragma once
// Camera: renders what it sees, on screen or into its target texture. In
// play a camera with a target texture renders into it every frame; outside
// play nothing renders by itself, so tools ask for one render with
// RenderOnce().
//
// While active and enabled it keeps a CameraProxy (polled: its fields are
// plain and few cameras exist).
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/render/proxy_pool.h"
#include "engine/render/proxy_writer.h"
#include "engine/render/render_texture.h"

namespace eng {

class Camera : public Component, public ProxyWriter {
 public:
  Ref<RenderTexture> targetTexture;
  float orthographicSize = 5;
  // The lens it films through (engine/render/projection.h): degrees of
  // vertical view, and world units to the near and far clip planes.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;

  // A single render of this camera into its target texture: creates the
  // texture on the device when needed. False (nothing rendered) without a
  // target texture.
  bool RenderOnce();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void WriteProxy(RenderWorld& world) override;
  RenderHandle proxy_;
};

}  // namespace eng
