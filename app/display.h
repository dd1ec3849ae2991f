#pragma once
// Where frames are drawn: a resizable window, or (headless) an offscreen
// surface with a software renderer, so screenshots work with no display.
#include <SDL2/SDL.h>

#include <string>

#include "app/sdl_handle.h"
#include "engine/core/math.h"

namespace app {

class Display {
 public:
  // Throws std::runtime_error when neither can be made, or (Window) when
  // there is no display to show it on.
  static Display Window(const std::string& title, int width, int height);
  static Display Offscreen(int width, int height);

  SDL_Renderer* renderer() const { return renderer_.get(); }
  SDL_Window* window() const { return window_.get(); }
  bool headless() const { return !window_; }
  // Drawable size in pixels: what the UI lays out on.
  eng::Vec2 PixelSize() const;
  // Window size in the units SDL reports touches against; the pixel size offscreen.
  eng::Vec2 WindowSize() const;
  void Present();

 private:
  Display() = default;
  SurfacePtr surface_;  // offscreen target; declared first so it outlives its renderer
  WindowPtr window_;
  RendererPtr renderer_;
};

}  // namespace app
