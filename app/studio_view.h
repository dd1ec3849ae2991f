#pragma once
// The studio drawn as a schematic front view, from the frame packet alone:
// each lamp (a renderer tagged "Lamp") a disc in the tone-mapped emission
// its proxy holds, the sign's letters ("Letter") as lit boxes, each monitor
// showing its render texture (the world-space canvases of the cameras aimed
// at it), scene lights as flashes, other renderers as plain shapes and
// labels outside any canvas (the podiums') as text at their place.
// (app/front_view.h maps world units to pixels.)
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "app/front_view.h"
#include "app/sdl_handle.h"
#include "app/ui_renderer.h"
#include "engine/core/math.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace app {

class StudioView {
 public:
  StudioView(SDL_Renderer* renderer, UiRenderer& ui) : renderer_(renderer), ui_(ui) {}
  StudioView(const StudioView&) = delete;
  StudioView& operator=(const StudioView&) = delete;

  // True when the packet holds a set (renderers, lights or monitors), which
  // has then been drawn.
  bool Draw(const eng::FramePacket& packet, double unscaledTime);

  // Drops the monitors' textures, so each is made and drawn again on the
  // next Draw (the renderer lost their contents: a device or targets reset).
  void ForgetTargets() { targets_.clear(); }

  // Tone mapping of an emission (any brightness) to a displayable colour.
  static eng::Color ToneMap(eng::Color emission);

 private:
  struct Target {
    TexturePtr texture;
    uint64_t renders = UINT64_MAX;  // the texture's render count last drawn
    std::vector<uint64_t> shown;    // the versions of the canvases it last showed
    bool used = false;              // seen in this frame's packet
  };
  void Quad(eng::Vec3 centre, eng::Vec2 size, float degrees, eng::Color color);
  void Disc(eng::Vec3 centre, float radius, eng::Color color);
  void Beam(eng::Vec3 top, float width, float length, eng::Color color);
  void Monitor(const eng::RenderWorld& world, const eng::RenderTextureProxy& texture, double unscaledTime);

  SDL_Renderer* renderer_;
  UiRenderer& ui_;
  FrontView view_;  // fitted to the output at each Draw
  std::map<uint64_t, Target> targets_;  // by the render texture's id
  std::vector<uint64_t> versions_;      // scratch: a monitor's canvas versions now
};

}  // namespace app
