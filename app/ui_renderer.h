#pragma once
// Draws the UI model's draw list with an SDL renderer, and lends the UI the
// real fonts to measure text with while it lives.
#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/sdl_handle.h"
#include "app/text_cache.h"
#include "engine/ui/draw_list.h"

namespace eng {
class Engine;
}

namespace app {

class UiRenderer {
 public:
  // The caret shows for the first half of each period of unscaled time.
  static constexpr double kCaretBlinkPeriod = 1.0;

  // `imagesDir` holds the sprites, "<name>.png".
  UiRenderer(SDL_Renderer* renderer, std::filesystem::path imagesDir);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Clears and draws the current engine's UI.
  void Draw(const eng::Engine& engine);
  // The two halves of Draw, for front ends that draw beneath the UI.
  void Clear();
  // Draws `items` onto the current render target (the screen or a texture).
  void DrawItems(const std::vector<eng::DrawItem>& items, double unscaledTime);

 private:
  void DrawImage(const eng::DrawItem& item, SDL_Texture* texture);
  void DrawRawImage(const eng::DrawItem& item);
  void DrawRepeated(const eng::DrawItem& item, SDL_Texture* texture, int tw, int th);
  void DrawText(const eng::DrawItem& item);
  void DrawRect(const eng::Rect& rect, const eng::Color& color);
  // The sprite's texture, or null (missing files are warned about once).
  SDL_Texture* Sprite(const std::string& name);

  SDL_Renderer* renderer_;
  std::filesystem::path imagesDir_;
  TextCache text_;
  std::map<std::string, TexturePtr> sprites_;
};

}  // namespace app
