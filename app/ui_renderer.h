#pragma once
// Draws the UI model's draw list with an SDL renderer, and lends the UI the
// real fonts to measure text with while it lives.
#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/sdl_handle.h"
#include "app/text_cache.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_producer.h"

namespace eng {
class Console;
class Engine;
}

namespace app {

class UiRenderer {
 public:
  // The caret shows for the first half of each period of unscaled time.
  static constexpr double kCaretBlinkPeriod = 1.0;

  // `imagesDir` holds the sprites, "<name>.png". Measures `engine`'s text
  // with its fonts while it lives.
  UiRenderer(eng::Engine& engine, SDL_Renderer* renderer, std::filesystem::path imagesDir);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Clears and draws the current engine's UI.
  void Draw(eng::Engine& engine);
  // The two halves of Draw, for front ends that draw beneath the UI.
  void Clear();
  // Draws the packet's UI items onto the current render target.
  void DrawPacket(const eng::FramePacket& packet, double unscaledTime);
  // Whether the packet would draw other pixels than the last DrawPacket did
  // (its content, or a caret blinking on or off).
  bool Changed(const eng::FramePacket& packet, double unscaledTime) const;
  // The open console over everything: its last lines and the line being typed.
  void DrawConsole(const eng::Console& console);
  // Draws `items` onto the current render target (the screen or a texture).
  void DrawItems(const std::vector<eng::DrawItem>& items, double unscaledTime);
  // The same for compact items, their names in `strings` (a world-space canvas's).
  void DrawItems(std::span<const eng::UiItem> items, const eng::StringTable& strings, double unscaledTime);
  // Whether a caret shows at this time.
  static bool CaretOn(double unscaledTime) {
    return std::fmod(unscaledTime, kCaretBlinkPeriod) < kCaretBlinkPeriod / 2;
  }

 private:
  // `clip` is the clip rectangle set on the renderer, brought to the item's.
  template <class Item>
  void DrawOne(const Item& item, const std::string& name, bool caretOn, std::optional<eng::Rect>& clip);
  // Sets the renderer's clip rectangle (none: the whole target) when it differs from `current`.
  void SetClip(std::optional<eng::Rect> want, std::optional<eng::Rect>& current);
  template <class Item>
  void DrawImage(const Item& item, SDL_Texture* texture);
  template <class Item>
  void DrawRawImage(const Item& item, const std::string& name);
  template <class Item>
  void DrawRepeated(const Item& item, SDL_Texture* texture, int tw, int th);
  template <class Item>
  void DrawText(const Item& item, const std::string& text);
  void DrawRect(const eng::Rect& rect, const eng::Color& color);
  // The sprite's texture, or null (missing files are warned about once).
  SDL_Texture* Sprite(const std::string& name);

  eng::Engine& engine_;
  SDL_Renderer* renderer_;
  std::filesystem::path imagesDir_;
  TextCache text_;
  std::map<std::string, TexturePtr> sprites_;
  std::set<SDL_Texture*> opaque_;  // sprites without an alpha channel
  uint64_t drawnSerial_ = ~uint64_t{0};
  bool drawnCaretOn_ = false;
  bool hasCaret_ = false;
};

}  // namespace app
