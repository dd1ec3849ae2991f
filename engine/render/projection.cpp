#include "engine/render/projection.h"

#include <algorithm>

namespace eng {

namespace {
// Degenerate lenses (planes crossed, no field of view) are made usable
// rather than dividing by zero: a scene file may hold anything.
Lens Sane(Lens lens) {
  lens.nearClipPlane = std::max(lens.nearClipPlane, 1e-3f);
  lens.farClipPlane = std::max(lens.farClipPlane, lens.nearClipPlane + 1e-3f);
  lens.fieldOfView = std::clamp(lens.fieldOfView, 1e-2f, 179.0f);
  return lens;
}
float Aspect(Vec2 output) { return output.y > 0 ? output.x / output.y : 1; }
}  // namespace

Projection::Projection(const CameraPose& camera, const Mat4& projection, Vec2 output)
    : view_(Mat4::TRS(camera.position, camera.rotation.Normalized(), {1, 1, 1}).Inverse()),
      projection_(projection),
      output_(output),
      near_(Sane(camera.lens).nearClipPlane),
      far_(Sane(camera.lens).farClipPlane) {}

Projection Projection::Perspective(const CameraPose& camera, Vec2 output) {
  const Lens lens = Sane(camera.lens);
  return {camera, Mat4::Perspective(lens.fieldOfView, Aspect(output), lens.nearClipPlane, lens.farClipPlane),
          output};
}

Projection Projection::Orthographic(const CameraPose& camera, float halfHeight, Vec2 output) {
  const Lens lens = Sane(camera.lens);
  return {camera,
          Mat4::Orthographic(std::max(halfHeight, 1e-6f), Aspect(output), lens.nearClipPlane, lens.farClipPlane),
          output};
}

ProjectedPoint Projection::FromView(Vec3 v) const {
  const Vec4 clip = projection_ * Vec4{v.x, v.y, v.z, 1};
  ProjectedPoint out;
  out.depth = v.z;
  out.drawn = v.z >= near_ && v.z <= far_;
  // Behind the eye the divide would mirror the point; keep it finite instead.
  const float w = std::max(clip.w, 1e-6f);
  out.pixel = {(clip.x / w + 1) / 2 * output_.x, (1 - clip.y / w) / 2 * output_.y};
  out.pixelsPerUnit = projection_.At(1, 1) * output_.y / 2 / w;
  return out;
}

}  // namespace eng
