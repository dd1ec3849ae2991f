#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/render_texture.h"

namespace eng {

bool Camera::RenderOnce() {
  RenderTexture* texture = targetTexture.get();
  if (!texture) return false;
  if (!texture->IsCreated()) texture->Create();
  texture->MarkRendered(engine().time().frameCount);
  return true;
}

QS_COMPONENT(Camera, "Camera") {
  t.Field("targetTexture", &Camera::targetTexture).Field("orthographicSize", &Camera::orthographicSize);
}
QS_COMPONENT(RenderTexture, "RenderTexture") {
  t.Field("width", &RenderTexture::width).Field("height", &RenderTexture::height);
}

}  // namespace eng
