#pragma once
// The studio's set pieces from the frame packet, as pieces of a depth-sorted
// picture (app/depth_list.h) seen through a projection: plain renderers as
// shaded boxes after their transforms, flat ones lying on the ground under
// everything standing, the floor (tagged "Floor", or a flat box a stage
// wide) in receding boards with the pools the lamps light on it, each lamp
// (tagged "Lamp") a housing in the tone-mapped emission its proxy holds
// with a beam along its object's forward to the floor, the sign's letters ("Letter") as glowing
// boxes with their glyph, each monitor's screen showing its camera's feed,
// scene lights (the strobes) as flashes, and labels outside any canvas (the
// podiums') as text at their place, sized by their distance.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "app/depth_list.h"
#include "app/ui_renderer.h"
#include "engine/core/math.h"
#include "engine/render/projection.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_proxies.h"

namespace app {

class StudioView : public PicturePart {
 public:
  // The texture a monitor shows (by its render texture's id), or null.
  using Feeds = std::function<SDL_Texture*(uint64_t texture)>;

  StudioView(SDL_Renderer* renderer, UiRenderer& ui) : renderer_(renderer), ui_(ui) {}
  StudioView(const StudioView&) = delete;
  StudioView& operator=(const StudioView&) = delete;

  // Whether the packet holds a set (renderers, lights or monitors).
  static bool HasSet(const eng::RenderWorld& world);

  // Lists the set's pieces as `projection` shows them, into `list`; the
  // monitor showing `hiddenMonitor` is left out (a camera filming its own
  // screen). `backdrop` adds the front view's painted wall and floor.
  void Gather(const eng::RenderWorld& world, const eng::Projection& projection, const Feeds& feeds,
              uint64_t hiddenMonitor, bool backdrop, double unscaledTime, DepthList& list);
  void DrawPiece(uint32_t index) override;

  // Tone mapping of an emission (any brightness) to a displayable colour.
  static eng::Color ToneMap(eng::Color emission);

 private:
  struct Piece {
    uint32_t first = 0, count = 0;  // triangles in vertices_
    SDL_Texture* texture = nullptr;
    int32_t glyph = -1;  // in glyphs_
    int32_t label = -1;  // in labels_
  };
  // Starts a piece at `depth`; what is appended to vertices_ until the next
  // one belongs to it.
  Piece& Begin(DepthList& list, DepthItem::Pass pass, uint8_t rank, uint64_t order, float depth, float height = 0);
  void End();
  void Box(const eng::Projection& p, const eng::Mat4& shape, eng::Color color, float tile, bool checker);
  void Quad(const eng::Projection& p, const eng::Mat4& plane, eng::Vec2 size, eng::Color color, SDL_Texture* texture = nullptr);
  void Ground(const eng::Projection& p, const eng::RendererProxy& r, bool floor, DepthList& list);
  void Lamp(const eng::Projection& p, const eng::RendererProxy& lamp, float floorY, DepthList& list);
  void Letter(const eng::Projection& p, const eng::RendererProxy& letter, const eng::StringTable& strings,
              DepthList& list);
  void Monitor(const eng::Projection& p, const eng::RenderTextureProxy& texture, const Feeds& feeds, DepthList& list);
  void Strobe(const eng::Projection& p, const eng::LightProxy& light, DepthList& list);
  void Labels(const eng::Projection& p, const eng::RenderWorld& world, DepthList& list);

  SDL_Renderer* renderer_;
  UiRenderer& ui_;
  const eng::StringTable* strings_ = nullptr;
  double time_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Piece> pieces_;
  std::vector<eng::DrawItem> glyphs_;
  std::vector<eng::UiItem> labels_;
  std::vector<eng::DrawItem> one_;  // scratch: a glyph drawn alone
};

}  // namespace app
