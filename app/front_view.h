#pragma once
// How the picture of a frame is framed. Through the packet's filming camera
// (eng::FilmingCamera: the virtual camera on air, else the main camera) in
// perspective, with the output's aspect (see PictureProjection); a scene with no such camera gets
// the schematic front view instead: world x to the right, y up, depth kept
// only for the order of drawing, fitted so that x -8.5..8.5 and y -5..5 fill
// the output with the origin at its centre.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/anim_proxies.h"
#include "engine/core/math.h"
#include "engine/render/projection.h"
#include "engine/render/render_world.h"

namespace app {

inline constexpr float kFrontWidth = 17;   // world units across
inline constexpr float kFrontHeight = 10;  // world units high

inline eng::Projection FrontView(eng::Vec2 output) {
  const float scale = std::min(output.x / kFrontWidth, output.y / kFrontHeight);
  const eng::CameraPose front{{0, 0, -100}, {}, {60, 0.01f, 1000}};
  return eng::Projection::Orthographic(front, output.y / (2 * std::max(scale, 1e-6f)), output);
}

// Shots are framed for a 16:9 screen. A narrower one (portrait, 4:3) fills
// its height with a wider field of view, halfway (in the tangent's ratio)
// between cropping the shot's sides and keeping its whole width: a portrait
// wide shot keeps the podiums in, without most of the screen empty above
// and below them.
inline constexpr float kShotAspect = 16.0f / 9.0f;

inline eng::Projection PictureProjection(const eng::RenderWorld& world, eng::Vec2 output) {
  std::optional<eng::CameraPose> camera = eng::FilmingCamera(world);
  if (!camera) return FrontView(output);
  const float aspect = output.y > 0 ? output.x / output.y : kShotAspect;
  if (aspect < kShotAspect) {
    const float halfTan = std::tan(camera->lens.fieldOfView * eng::kDegToRad / 2) * std::sqrt(kShotAspect / aspect);
    camera->lens.fieldOfView = std::min(2 * std::atan(halfTan) * eng::kRadToDeg, 120.0f);
  }
  return eng::Projection::Perspective(*camera, output);
}

}  // namespace app
