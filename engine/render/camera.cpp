/*
 * Cameras and render textures each own one proxy in the render world's pools, created on enable
 * and freed on disable, and WriteProxy copies the component's current state into it. Cameras join
 * as polled writers, while a render texture also watches its transform. MainCamera then works on
 * the proxies alone.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace eng {

bool Camera::RenderOnce() {
  RenderTexture* texture = targetTexture.get();
  if (!texture) return false;
  // The device texture is created on first use, before the render is recorded against the current
  // frame.
  if (!texture->IsCreated()) texture->Create();
  texture->MarkRendered(engine().time().frameCount);
  return true;
}

void Camera::OnEnable() {
  RenderWorld& world = engine().render();
  proxy_ = world.Pool<CameraProxy>().Create();
  JoinRenderWorld(world, /*polled=*/true);
  // The first write needs the handle from Create and fills the proxy at once.
  WriteProxy(world);
}

void Camera::OnDisable() {
  if (RenderWorld* world = this->world()) world->Pool<CameraProxy>().Free(proxy_);
  LeaveRenderWorld();
}

void Camera::WriteProxy(RenderWorld& world) {
  CameraProxy p;
  p.id = Id();
  const RenderTexture* target = targetTexture.get();
  // Id 0 stands for no target texture, and MainCamera relies on it to find the cameras that draw
  // on screen.
  p.target = target ? target->Id() : 0;
  p.position = object()->transform.position();
  p.rotation = object()->transform.rotation();
  p.lens = {fieldOfView, nearClipPlane, farClipPlane};
  p.orthographicSize = orthographicSize;
  world.Pool<CameraProxy>().Set(proxy_, p);
}

// The lowest id wins, whatever the order of the span: with ids 9 and 7 on screen and 3 drawing
// into a texture, the result is 7. It is null when no camera draws on screen, and otherwise points
// into the caller's span.
const CameraProxy* MainCamera(std::span<const CameraProxy> cameras) {
  const CameraProxy* main = nullptr;
  for (const CameraProxy& c : cameras)
    if (c.target == 0 && (!main || c.id < main->id)) main = &c;
  return main;
}

void RenderTexture::OnEnable() {
  RenderWorld& world = engine().render();
  proxy_ = world.Pool<RenderTextureProxy>().Create();
  JoinRenderWorld(world);
  WatchTransform(object()->transform);
  WriteProxy(world);
}

void RenderTexture::OnDisable() {
  if (RenderWorld* world = this->world()) world->Pool<RenderTextureProxy>().Free(proxy_);
  LeaveRenderWorld();
}

void RenderTexture::WriteProxy(RenderWorld& world) {
  RenderTextureProxy p;
  p.id = Id();
  p.position = object()->transform.position();
  p.rotation = object()->transform.rotation();
  p.scale = object()->transform.lossyScale();
  p.width = width;
  p.height = height;
  p.renders = renders_;
  world.Pool<RenderTextureProxy>().Set(proxy_, p);
}

QS_COMPONENT(Camera, "Camera") {
  t.RunsInEditor()
      .Field("targetTexture", &Camera::targetTexture)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane);
}
QS_COMPONENT(RenderTexture, "RenderTexture") {
  t.RunsInEditor().Field("width", &RenderTexture::width).Field("height", &RenderTexture::height);
}

}  // namespace eng
