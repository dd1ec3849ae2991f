#pragma once
// The schematic front view the studio and edit mode are drawn in: world x to
// the right, y up, depth dropped, fitted so that x -8.5..8.5 and y -5..5 fill
// the output with the origin at its centre.
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/math.h"

namespace app {

struct FrontView {
  static constexpr float kWidth = 17;   // world units across
  static constexpr float kHeight = 10;  // world units high

  float scale = 1;           // pixels per world unit
  SDL_FPoint origin{0, 0};   // where the world origin lands, in pixels

  // The view on an output of w x h pixels.
  static FrontView Fit(int w, int h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {std::min(fw / kWidth, fh / kHeight), {fw / 2, fh / 2}};
  }

  SDL_FPoint ToScreen(eng::Vec3 world) const { return {origin.x + world.x * scale, origin.y - world.y * scale}; }
};

}  // namespace app
