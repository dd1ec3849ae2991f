#pragma once
// The visible part of a filled image (Image with imageType Filled).
#include <SDL2/SDL.h>

#include <vector>

#include "engine/ui/rect.h"

namespace app {

// A horizontal or vertical fill: the part of the rectangle on screen and the
// same part of the picture in texture coordinates (0..1, y down).
struct LinearFillPart {
  eng::Rect rect;
  eng::Rect uv;
};
// Horizontal: origin 0 fills from the left, 1 from the right.
// Vertical: origin 0 fills from the bottom, 1 from the top.
LinearFillPart LinearFill(const eng::Rect& rect, bool vertical, int origin, float amount);

// A radial fill: the part of the rectangle swept by a hand turning about its
// centre from the origin side (0 bottom, 1 right, 2 top, 3 left), clockwise
// on screen or not, through amount x 360 degrees. Returned as a triangle
// list in `color`, with texture coordinates of the rectangle.
std::vector<SDL_Vertex> RadialFill(const eng::Rect& rect, int origin, bool clockwise, float amount, SDL_Color color);

}  // namespace app
