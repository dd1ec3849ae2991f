#pragma once
// Draws the UI model's draw list with an SDL renderer.
#include <SDL2/SDL.h>

#include <filesystem>

#include "app/text_cache.h"

namespace eng {
class Engine;
}

namespace app {

class UiRenderer {
 public:
  UiRenderer(SDL_Renderer* renderer, std::filesystem::path imagesDir);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(eng::Engine& engine);

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path imagesDir_;
  TextCache text_;
};

}  // namespace app
