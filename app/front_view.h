#pragma once
// How the picture of a frame is framed. Through the packet's filming camera
// (eng::FilmingCamera: the virtual camera on air, else the main camera) in
// perspective, with the output's aspect; a scene with no such camera gets
// the schematic front view instead: world x to the right, y up, depth kept
// only for the order of drawing, fitted so that x -8.5..8.5 and y -5..5 fill
// the output with the origin at its centre.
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

inline eng::Projection PictureProjection(const eng::RenderWorld& world, eng::Vec2 output) {
  if (const std::optional<eng::CameraPose> camera = eng::FilmingCamera(world))
    return eng::Projection::Perspective(*camera, output);
  return FrontView(output);
}

}  // namespace app
