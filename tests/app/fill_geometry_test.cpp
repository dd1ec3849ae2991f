#include "app/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::LinearFill;
using app::RadialFill;
using eng::Rect;

TEST(FillGeometry, LinearFillKeepsTheOriginSide) {
  const Rect r{100, 50, 200, 80};
  struct Case {
    bool vertical;
    int origin;
    float amount;
    Rect rect;
    Rect uv;
  } cases[] = {
      {false, 0, 0.25f, {100, 50, 50, 80}, {0, 0, 0.25f, 1}},     // from the left
      {false, 1, 0.25f, {250, 50, 50, 80}, {0.75f, 0, 0.25f, 1}},  // from the right
      {true, 0, 0.25f, {100, 110, 200, 20}, {0, 0.75f, 1, 0.25f}},  // from the bottom (y grows down)
      {true, 1, 0.25f, {100, 50, 200, 20}, {0, 0, 1, 0.25f}},       // from the top
      {false, 0, 1.5f, {100, 50, 200, 80}, {0, 0, 1, 1}},           // clamped
      {true, 0, -1.0f, {100, 130, 200, 0}, {0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    const auto part = LinearFill(r, c.vertical, c.origin, c.amount);
    EXPECT_EQ(part.rect, c.rect) << c.vertical << " " << c.origin << " " << c.amount;
    EXPECT_EQ(part.uv, c.uv) << c.vertical << " " << c.origin << " " << c.amount;
  }
}

double Area(const std::vector<SDL_Vertex>& tris) {
  double area = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(FillGeometry, RadialFillSweepsFromTheOriginInTheGivenDirection) {
  const Rect sq{0, 0, 100, 100};
  const Rect topRight{50, 0, 50, 50}, topLeft{0, 0, 50, 50}, bottomLeft{0, 50, 50, 50}, bottomRight{50, 50, 50, 50};
  const Rect rightHalf{50, 0, 50, 100};
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    Rect within;
    double area;
  } cases[] = {
      {2, true, 0.25f, topRight, 2500},      // from the top, clockwise on screen
      {2, false, 0.25f, topLeft, 2500},
      {0, true, 0.25f, bottomLeft, 2500},    // from the bottom, clockwise: towards the left
      {1, true, 0.25f, bottomRight, 2500},   // from the right, clockwise: downwards
      {3, true, 0.25f, topLeft, 2500},       // from the left, clockwise: upwards
      {2, true, 0.5f, rightHalf, 5000},
      {2, true, 0.125f, topRight, 1250},     // to the corner: a triangle
      {2, true, 0.75f, sq, 7500},
      {2, true, 1.0f, sq, 10000},
  };
  for (const Case& c : cases) {
    const auto tris = RadialFill(sq, c.origin, c.clockwise, c.amount, {255, 255, 255, 255});
    EXPECT_NEAR(Area(tris), c.area, 0.5) << c.origin << " " << c.clockwise << " " << c.amount;
    for (const SDL_Vertex& v : tris) {
      EXPECT_GE(v.position.x, c.within.x - 0.01f);
      EXPECT_LE(v.position.x, c.within.Right() + 0.01f);
      EXPECT_GE(v.position.y, c.within.y - 0.01f);
      EXPECT_LE(v.position.y, c.within.Bottom() + 0.01f);
      // Texture coordinates follow the position across the rectangle.
      EXPECT_NEAR(v.tex_coord.x, v.position.x / 100, 1e-5);
      EXPECT_NEAR(v.tex_coord.y, v.position.y / 100, 1e-5);
    }
  }
  EXPECT_TRUE(RadialFill(sq, 2, true, 0, {255, 255, 255, 255}).empty());
  EXPECT_TRUE(RadialFill({0, 0, 0, 10}, 2, true, 0.5f, {255, 255, 255, 255}).empty());
}

TEST(FillGeometry, RadialFillOfAWideRectangleFollowsItsEdges) {
  // Half a turn from the top of a 200x50 rectangle covers its right half exactly.
  const auto tris = RadialFill({0, 0, 200, 50}, 2, true, 0.5f, {255, 255, 255, 255});
  EXPECT_NEAR(Area(tris), 5000, 0.5);
}

}  // namespace
