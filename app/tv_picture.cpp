#include "app/tv_picture.h"

#include <algorithm>

#include "app/front_view.h"
#include "engine/anim/anim_proxies.h"
#include "engine/render/scene_proxies.h"
#include "engine/ui/ui_producer.h"

namespace app {

namespace {
// A monitor's feed follows the studio a few times a second, as a studio
// monitor's would; what its canvases show and renders into it, at once.
constexpr double kFeedPeriod = 0.1;
}  // namespace

TvPicture::TvPicture(SDL_Renderer* renderer, UiRenderer& ui)
    : renderer_(renderer), ui_(ui), studio_(renderer, ui), characters_(renderer) {}

SDL_Texture* TvPicture::FeedOf(uint64_t texture) const {
  const auto it = feeds_.find(texture);
  return it == feeds_.end() ? nullptr : it->second.texture.get();
}

void TvPicture::Film(const eng::RenderWorld& world, const eng::Projection& projection, double unscaledTime,
                     bool sorted, uint64_t hiddenMonitor) {
  list_.Clear();
  const bool framed = eng::FilmingCamera(world).has_value();
  studio_.Gather(world, projection, [this](uint64_t id) { return FeedOf(id); }, hiddenMonitor, !framed,
                 unscaledTime, list_);
  characters_.Gather(world, projection, list_);
  if (sorted) list_.SortFarToNear();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  list_.Draw();
}

bool TvPicture::Draw(const eng::FramePacket& packet, double unscaledTime) {
  if (!packet.world) return false;
  const eng::RenderWorld& world = *packet.world;
  if (!StudioView::HasSet(world) && world.Items<eng::SkinnedMeshProxy>().empty()) return false;
  RefreshFeeds(packet, unscaledTime);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const eng::Vec2 output{static_cast<float>(w), static_cast<float>(h)};
  Film(world, PictureProjection(world, output), unscaledTime, true);
  return true;
}

// A monitor's texture is filmed again when its canvases changed or a camera
// rendered into it, and otherwise at most every kFeedPeriod while the studio
// changes, as with a real render texture watched on a screen.
void TvPicture::RefreshFeeds(const eng::FramePacket& packet, double unscaledTime) {
  const eng::RenderWorld& world = *packet.world;
  const eng::UiProducer* ui = world.Producer<eng::UiProducer>();
  for (auto& [id, feed] : feeds_) feed.used = false;
  for (const eng::RenderTextureProxy& texture : world.Items<eng::RenderTextureProxy>()) {
    Feed& feed = feeds_[texture.id];
    feed.used = true;
    if (!feed.texture) {
      feed.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                           std::max(1, texture.width), std::max(1, texture.height)));
      if (!feed.texture) continue;
    }
    versions_.clear();
    if (ui)
      for (const eng::CameraProxy& cam : world.Items<eng::CameraProxy>())
        if (cam.target == texture.id)
          for (const eng::WorldCanvasItems& canvas : ui->WorldCanvases())
            if (canvas.camera == cam.id) versions_.push_back(canvas.version);
    std::sort(versions_.begin(), versions_.end());
    const bool told = texture.renders != feed.renders || versions_ != feed.shown;
    const bool due = packet.serial != feed.serial && unscaledTime - feed.filmedAt >= kFeedPeriod;
    if (!told && !due) continue;
    feed.renders = texture.renders;
    feed.shown = versions_;
    feed.serial = packet.serial;
    feed.filmedAt = unscaledTime;
    FilmFeed(world, texture, feed, unscaledTime);
  }
  std::erase_if(feeds_, [](const auto& entry) { return !entry.second.used; });  // monitors gone
}

// What the cameras aimed at a texture see, the first of them filming the
// studio (without the monitor itself, which cannot show itself), their
// canvases over it in camera order.
void TvPicture::FilmFeed(const eng::RenderWorld& world, const eng::RenderTextureProxy& texture, Feed& feed,
                         double unscaledTime) {
  std::vector<const eng::CameraProxy*> cameras;
  for (const eng::CameraProxy& cam : world.Items<eng::CameraProxy>())
    if (cam.target == texture.id) cameras.push_back(&cam);
  std::sort(cameras.begin(), cameras.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, feed.texture.get());
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!cameras.empty()) {
    const eng::Vec2 output{static_cast<float>(std::max(1, texture.width)), static_cast<float>(std::max(1, texture.height))};
    Film(world, eng::Projection::Perspective(cameras.front()->Pose(), output), unscaledTime, true, texture.id);
  }
  if (const eng::UiProducer* ui = world.Producer<eng::UiProducer>())
    for (const eng::CameraProxy* cam : cameras)
      for (const eng::WorldCanvasItems& canvas : ui->WorldCanvases())
        if (canvas.camera == cam->id) ui_.DrawItems(canvas.items, world.strings(), unscaledTime);
  SDL_SetRenderTarget(renderer_, previous);
}

}  // namespace app
