#pragma once
// The picture of a frame as its camera films it: the studio's set pieces and
// the characters gathered into one list and drawn far to near (a painter's
// algorithm on the software path) through the frame's projection (the
// virtual camera on air, else the main camera, else the front view; see
// app/front_view.h). Each monitor's screen shows its feed: what its camera
// sees through the same projection, with the world-space canvases of the
// cameras aimed at it over that. Drawn from the frame packet alone.
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "app/character_view.h"
#include "app/depth_list.h"
#include "app/sdl_handle.h"
#include "app/studio_view.h"
#include "app/ui_renderer.h"
#include "engine/render/projection.h"
#include "engine/render/render_world.h"

namespace app {

class TvPicture {
 public:
  TvPicture(SDL_Renderer* renderer, UiRenderer& ui);
  TvPicture(const TvPicture&) = delete;
  TvPicture& operator=(const TvPicture&) = delete;

  // Brings the monitors' feeds up to date and draws the picture onto the
  // current target; false (nothing drawn) when the packet holds no set and
  // no characters.
  bool Draw(const eng::FramePacket& packet, double unscaledTime);

  // The picture through `projection` alone, feeds as they are: far to near
  // when `sorted`, else in the order gathered (a benchmark's baseline). The
  // monitor showing `hiddenMonitor` is left out.
  void Film(const eng::RenderWorld& world, const eng::Projection& projection, double unscaledTime, bool sorted,
            uint64_t hiddenMonitor = 0);
  // The pieces of the last Film, in the order drawn.
  const DepthList& Pieces() const { return list_; }

  // Drops the monitors' textures, so each is made and filmed again on the
  // next Draw (the renderer lost their contents: a device or targets reset).
  void ForgetTargets() { feeds_.clear(); }

 private:
  struct Feed {
    TexturePtr texture;
    uint64_t renders = UINT64_MAX;  // the texture's render count last filmed
    std::vector<uint64_t> shown;    // the versions of the canvases it last showed
    uint64_t serial = 0;            // the packet last filmed
    double filmedAt = -1;           // unscaled time of that
    bool used = false;              // seen in this frame's packet
  };
  void RefreshFeeds(const eng::FramePacket& packet, double unscaledTime);
  void FilmFeed(const eng::RenderWorld& world, const eng::RenderTextureProxy& texture, Feed& feed,
                double unscaledTime);
  SDL_Texture* FeedOf(uint64_t texture) const;

  SDL_Renderer* renderer_;
  UiRenderer& ui_;
  StudioView studio_;
  CharacterView characters_;
  DepthList list_;
  std::map<uint64_t, Feed> feeds_;  // by the render texture's id
  std::vector<uint64_t> versions_;  // scratch: a monitor's canvas versions now
};

}  // namespace app
