#pragma once
// Pictures of the world through a camera: where a world point lands on an
// output of W x H pixels, how far in front of the camera it is, and how
// many pixels a world unit spans there. A front end draws a camera's view
// with it; tests check framings against it.
//
//   const Projection p = Projection::Perspective(pose, {1280, 720});
//   const ProjectedPoint at = p.Project(head);
//   if (at.drawn) DrawDisc(at.pixel, 0.2f * at.pixelsPerUnit);
#include "engine/core/math.h"

namespace eng {

// A camera's lens: the vertical field of view in degrees, and the clip
// planes in world units along the camera's forward. Nothing nearer than
// the near plane or farther than the far one is drawn.
struct Lens {
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool operator==(const Lens&) const = default;
};

// A camera as a picture needs it: where it stands, how it is turned (it
// looks down its own +z with its +y up; scale plays no part) and its lens.
struct CameraPose {
  Vec3 position;
  Quat rotation;
  Lens lens;
  bool operator==(const CameraPose&) const = default;
};

struct ProjectedPoint {
  Vec2 pixel;               // from the output's top-left corner, x right, y down
  float depth = 0;          // in front of the camera, along its forward
  float pixelsPerUnit = 0;  // pixels a world unit facing the camera spans at that depth
  bool drawn = false;       // between the near and far planes (so never behind the camera)
};

class Projection {
 public:
  Projection() = default;
  // Through `camera` onto `output` pixels: the output's aspect is the
  // picture's, the field of view spans its height.
  static Projection Perspective(const CameraPose& camera, Vec2 output);
  // Without perspective: `halfHeight` world units above and below the
  // camera's axis fill the output's height, at any depth (the lens's field
  // of view is unused, its planes still clip).
  static Projection Orthographic(const CameraPose& camera, float halfHeight, Vec2 output);

  ProjectedPoint Project(Vec3 world) const { return FromView(ToView(world)); }
  // The two halves of Project, for clipping shapes against the near plane
  // in camera space (x right, y up, z the depth) between them.
  Vec3 ToView(Vec3 world) const { return view_.MultiplyPoint(world); }
  ProjectedPoint FromView(Vec3 view) const;

  const Mat4& view() const { return view_; }              // world to camera space
  const Mat4& projection() const { return projection_; }  // camera to clip space
  Vec2 output() const { return output_; }
  float nearPlane() const { return near_; }
  float farPlane() const { return far_; }

 private:
  Projection(const CameraPose& camera, const Mat4& projection, Vec2 output);
  Mat4 view_;
  Mat4 projection_;
  Vec2 output_{1, 1};
  float near_ = 0.3f;
  float far_ = 1000;
};

}  // namespace eng
