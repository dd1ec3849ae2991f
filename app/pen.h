#pragma once
// Flat filled shapes for the character sketches, drawn straight onto the
// renderer in pixels: ellipses (with a smile's lift), thick lines, polygons
// and rings.
#include <SDL2/SDL.h>

#include <initializer_list>

namespace app {

SDL_Color Rgba(int r, int g, int b, int a = 255);

class Pen {
 public:
  explicit Pen(SDL_Renderer* r);
  // `lift` raises the two ends of the ellipse (a smile) or lowers them.
  void Ellipse(SDL_FPoint c, float rx, float ry, SDL_Color color, float lift = 0);
  void Line(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color color);
  // A convex polygon, its corners in order.
  void Polygon(std::initializer_list<SDL_FPoint> corners, SDL_Color color);
  // An ellipse's outline, `width` pixels thick.
  void Ring(SDL_FPoint c, float rx, float ry, float width, SDL_Color color);

 private:
  SDL_Renderer* r_;
};

}  // namespace app
