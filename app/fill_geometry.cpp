#include "app/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

LinearFillPart LinearFill(const eng::Rect& r, bool vertical, int origin, float amount) {
  const float a = std::clamp(amount, 0.0f, 1.0f);
  if (!vertical) {
    if (origin == 1) return {{r.x + r.w * (1 - a), r.y, r.w * a, r.h}, {1 - a, 0, a, 1}};
    return {{r.x, r.y, r.w * a, r.h}, {0, 0, a, 1}};
  }
  if (origin == 1) return {{r.x, r.y, r.w, r.h * a}, {0, 0, 1, a}};
  return {{r.x, r.y + r.h * (1 - a), r.w, r.h * a}, {0, 1 - a, 1, a}};
}

namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// Screen angle (y down, so increasing angles turn clockwise on screen) of
// the origin side: 0 points right, pi/2 down.
float StartAngle(int origin) {
  switch (origin) {
    case 1: return 0;                     // right
    case 2: return -kTurn / 4;            // top
    case 3: return kTurn / 2;             // left
    default: return kTurn / 4;            // bottom
  }
}

// Where a ray from the centre at `angle` leaves the rectangle.
SDL_FPoint Boundary(const eng::Rect& r, float angle) {
  const float dx = std::cos(angle), dy = std::sin(angle);
  const float hw = r.w / 2, hh = r.h / 2;
  const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : INFINITY;
  const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : INFINITY;
  const float t = std::min(tx, ty);
  return {r.x + hw + dx * t, r.y + hh + dy * t};
}

}  // namespace

std::vector<SDL_Vertex> RadialFill(const eng::Rect& r, int origin, bool clockwise, float amount, SDL_Color color) {
  const float a = std::clamp(amount, 0.0f, 1.0f);
  std::vector<SDL_Vertex> out;
  if (a <= 0 || r.w <= 0 || r.h <= 0) return out;
  const float dir = clockwise ? 1.0f : -1.0f;
  const float start = StartAngle(origin);
  const float sweep = a * kTurn;
  // Between two neighbouring corners the boundary is straight, so the sweep's
  // two ends and the corners inside it make the exact outline.
  std::vector<float> steps{0, sweep};
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  for (SDL_FPoint corner : {SDL_FPoint{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}}) {
    float rel = dir * (std::atan2(corner.y - cy, corner.x - cx) - start);
    rel = std::fmod(std::fmod(rel, kTurn) + kTurn, kTurn);
    if (rel > 0 && rel < sweep) steps.push_back(rel);
  }
  std::sort(steps.begin(), steps.end());
  auto vertex = [&](SDL_FPoint p) {
    return SDL_Vertex{p, color, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}};
  };
  const SDL_Vertex centre = vertex({cx, cy});
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    out.push_back(centre);
    out.push_back(vertex(Boundary(r, start + dir * steps[i])));
    out.push_back(vertex(Boundary(r, start + dir * steps[i + 1])));
  }
  return out;
}

}  // namespace app
