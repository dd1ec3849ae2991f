/*
 * Projects world shapes into pixels and appends their triangles to the caller's list; nothing is
 * drawn here. A polygon goes to view space, is clipped at the near plane, then projected, measured
 * and either dropped or cut into a fan. A disc is projected by its centre alone. Both append only
 * when the drawn flag they return is true.
 */
#include "app/projected_shapes.h"

#include <algorithm>
#include <cmath>

namespace app {

using eng::Vec2;
using eng::Vec3;

SDL_Color ToSdl(eng::Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

namespace {

struct ClipVertex {
  Vec3 view;
  Vec2 uv;
};

// The polygon's part at or beyond the near plane (one pass of polygon clipping).
void ClipNear(std::span<const ClipVertex> in, float nearPlane, std::vector<ClipVertex>& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % in.size()];
    const bool aIn = a.view.z >= nearPlane, bIn = b.view.z >= nearPlane;
    if (aIn) out.push_back(a);
    if (aIn != bIn) {
      // One end is inside and the other is not, so the divisor is never 0. With the plane at 1 and
      // depths 3 and -1, t is 0.5.
      const float t = (nearPlane - a.view.z) / (b.view.z - a.view.z);
      out.push_back({Vec3::Lerp(a.view, b.view, t), Vec2::Lerp(a.uv, b.uv, t)});
    }
  }
}

}  // namespace

PolygonOnScreen AppendPolygon(const eng::Projection& projection, std::span<const Vec3> corners,
                              std::span<const Vec2> uv, SDL_Color color, bool cullBack, std::vector<SDL_Vertex>& out) {
  // Scratch lists kept per thread so their storage is reused; each is cleared before it is filled.
  thread_local std::vector<ClipVertex> in, clipped;
  thread_local std::vector<SDL_FPoint> screen;
  in.clear();
  for (size_t i = 0; i < corners.size(); ++i)
    in.push_back({projection.ToView(corners[i]), i < uv.size() ? uv[i] : Vec2{}});
  // Nearly on the plane counts as behind: a point at depth 0 has no picture.
  ClipNear(in, projection.nearPlane(), clipped);
  PolygonOnScreen result;
  if (clipped.size() < 3) return result;
  screen.clear();
  float depth = 0, nearest = clipped[0].view.z;
  for (const ClipVertex& v : clipped) {
    const eng::ProjectedPoint p = projection.FromView(v.view);
    screen.push_back({p.pixel.x, p.pixel.y});
    depth += v.view.z;
    nearest = std::min(nearest, v.view.z);
  }
  result.depth = depth / static_cast<float>(clipped.size());
  for (size_t i = 0; i < screen.size(); ++i) {
    const SDL_FPoint a = screen[i], b = screen[(i + 1) % screen.size()];
    // Shoelace sum: with y growing downward, (0,0) (10,0) (10,10) (0,10) runs clockwise and gives
    // +100.
    result.area += (a.x * b.y - b.x * a.y) / 2;
  }
  // Dropped only when even the nearest corner is past the far plane; a polygon straddling it is
  // kept whole.
  if (nearest > projection.farPlane()) return result;
  // The sign matters here, so this drops thin and anticlockwise polygons alike; without culling
  // only thin ones go.
  if (cullBack && result.area <= 0.01f) return result;
  if (!cullBack && std::abs(result.area) <= 0.01f) return result;
  result.drawn = true;
  for (size_t i = 1; i + 1 < clipped.size(); ++i)
    for (size_t k : {size_t{0}, i, i + 1})
      out.push_back({screen[k], color, {clipped[k].uv.x, clipped[k].uv.y}});
  return result;
}

PolygonOnScreen AppendFacingDisc(const eng::Projection& projection, Vec3 centre, float radius, SDL_Color color,
                                 std::vector<SDL_Vertex>& out) {
  const eng::ProjectedPoint c = projection.Project(centre);
  PolygonOnScreen result;
  result.depth = c.depth;
  if (!c.drawn) return result;
  constexpr int kSides = 28;
  // One scale, taken at the centre, serves the whole disc, which therefore stays a circle on
  // screen.
  const float r = radius * c.pixelsPerUnit;
  result.drawn = r > 0.05f;
  if (!result.drawn) return result;
  result.area = eng::kPi * r * r;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2 * eng::kPi * static_cast<float>(i) / kSides, a1 = 2 * eng::kPi * static_cast<float>(i + 1) / kSides;
    out.push_back({{c.pixel.x, c.pixel.y}, color, {0, 0}});
    out.push_back({{c.pixel.x + r * std::cos(a0), c.pixel.y + r * std::sin(a0)}, color, {0, 0}});
    out.push_back({{c.pixel.x + r * std::cos(a1), c.pixel.y + r * std::sin(a1)}, color, {0, 0}});
  }
  return result;
}

}  // namespace app
