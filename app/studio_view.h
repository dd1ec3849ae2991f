#pragma once
// The studio drawn as a schematic front view, read from the same model that
// the studio's components write: each spotlight a disc in the tone-mapped
// emission its renderer's property block holds, the sign's letters as lit
// boxes, each monitor showing its render texture (the world-space canvas its
// camera renders), scene lights as flashes, other renderers as plain shapes
// and labels outside any canvas (the podiums') as text at their place.
//
// World units map to pixels so that x -8.5..8.5 and y -5..5 fit the window.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>

#include "app/sdl_handle.h"
#include "app/ui_renderer.h"
#include "engine/core/math.h"

namespace eng {
class Engine;
class RenderTexture;
}  // namespace eng

namespace app {

class StudioView {
 public:
  StudioView(SDL_Renderer* renderer, UiRenderer& ui) : renderer_(renderer), ui_(ui) {}
  StudioView(const StudioView&) = delete;
  StudioView& operator=(const StudioView&) = delete;

  // True when the loaded scenes hold a studio, which has then been drawn.
  bool Draw(eng::Engine& engine);

  // Tone mapping of an emission (any brightness) to a displayable colour.
  static eng::Color ToneMap(eng::Color emission);

 private:
  struct Target {
    TexturePtr texture;
    uint64_t renders = UINT64_MAX;  // the texture's render count last drawn
  };
  SDL_FPoint ToScreen(eng::Vec3 world) const;
  void Quad(eng::Vec3 centre, eng::Vec2 size, float degrees, eng::Color color);
  void Disc(eng::Vec3 centre, float radius, eng::Color color);
  void Beam(eng::Vec3 top, float width, float length, eng::Color color);
  void Monitor(eng::Engine& engine, const eng::RenderTexture& texture);

  SDL_Renderer* renderer_;
  UiRenderer& ui_;
  float scale_ = 1;
  SDL_FPoint origin_{0, 0};
  std::map<uint64_t, Target> targets_;
};

}  // namespace app
