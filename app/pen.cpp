/*
 * Builds each shape as coloured triangles and hands them to SDL_RenderGeometry with no texture,
 * one call per shape. The renderer is borrowed and must outlive the Pen.
 */
#include "app/pen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"

namespace app {

SDL_Color Rgba(int r, int g, int b, int a) {
  return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
}

// Geometry without a texture uses the renderer's draw blend mode, so this is what lets alpha below
// 255 show through. Code that changes the mode later changes these shapes too.
Pen::Pen(SDL_Renderer* r) : r_(r) { SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND); }

void Pen::Ellipse(SDL_FPoint c, float rx, float ry, SDL_Color color, float lift) {
  std::vector<SDL_Vertex> v;
  constexpr int kSteps = 28;
  auto at = [&](float a) {
    const float x = std::cos(a), y = std::sin(a);
    // x * x is 1 at both ends and 0 in the middle, so with lift 6 the ends move up 6 pixels while
    // top and bottom stay.
    return SDL_FPoint{c.x + rx * x, c.y + ry * y - lift * x * x};
  };
  for (int i = 0; i < kSteps; ++i) {
    const float a0 = 2 * eng::kPi * i / kSteps, a1 = 2 * eng::kPi * (i + 1) / kSteps;
    v.push_back({c, color, {0, 0}});
    v.push_back({at(a0), color, {0, 0}});
    v.push_back({at(a1), color, {0, 0}});
  }
  SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void Pen::Line(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color color) {
  // The floor on len avoids dividing by zero when both points coincide. For a = (0, 0), b = (10,
  // 0), width 4 the offset is (0, 2).
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::max(1e-3f, std::hypot(dx, dy));
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const SDL_Vertex v[] = {{{a.x + nx, a.y + ny}, color, {0, 0}}, {{a.x - nx, a.y - ny}, color, {0, 0}},
                          {{b.x + nx, b.y + ny}, color, {0, 0}}, {{b.x - nx, b.y - ny}, color, {0, 0}}};
  const int idx[] = {0, 1, 2, 1, 3, 2};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

void Pen::Polygon(std::initializer_list<SDL_FPoint> corners, SDL_Color color) {
  std::vector<SDL_Vertex> v;
  for (SDL_FPoint p : corners) v.push_back({p, color, {0, 0}});
  std::vector<int> idx;
  // Four corners give 0 1 2 and 0 2 3.
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Pen::Ring(SDL_FPoint c, float rx, float ry, float width, SDL_Color color) {
  constexpr int kSteps = 28;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  // Runs one step further than the ellipse does, repeating the first pair so the ring closes: 29
  // pairs, 28 quads.
  for (int i = 0; i <= kSteps; ++i) {
    const float a = 2 * eng::kPi * i / kSteps, x = std::cos(a), y = std::sin(a);
    v.push_back({{c.x + (rx + width / 2) * x, c.y + (ry + width / 2) * y}, color, {0, 0}});
    v.push_back({{c.x + (rx - width / 2) * x, c.y + (ry - width / 2) * y}, color, {0, 0}});
    if (i > 0) {
      const int k = 2 * i;
      idx.insert(idx.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
    }
  }
  SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace app
