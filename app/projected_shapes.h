#pragma once
// Flat shapes of the world put on the screen through a projection: a convex
// polygon is clipped at the camera's near plane (so what passes behind the
// camera is cut, not mirrored), projected, and appended as triangles ready
// for SDL_RenderGeometry.
#include <SDL2/SDL.h>

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/projection.h"

namespace app {

SDL_Color ToSdl(eng::Color c);

struct PolygonOnScreen {
  float depth = 0;    // the mean depth of what is left
  float area = 0;     // signed, in pixels: above 0 when the corners run clockwise on screen
  bool drawn = false;  // something is left in front of the near plane and before the far one
};

// Appends `corners` (world, convex, in order) as a fan of triangles in
// `color`, with texture coordinates `uv` (one per corner, or empty).
// `cullBack` drops a polygon whose corners run anticlockwise on screen (a
// box's faces turned away).
PolygonOnScreen AppendPolygon(const eng::Projection& projection, std::span<const eng::Vec3> corners,
                              std::span<const eng::Vec2> uv, SDL_Color color, bool cullBack,
                              std::vector<SDL_Vertex>& out);

// A disc facing the camera: `radius` world units around `centre`.
PolygonOnScreen AppendFacingDisc(const eng::Projection& projection, eng::Vec3 centre, float radius, SDL_Color color,
                                 std::vector<SDL_Vertex>& out);

}  // namespace app
