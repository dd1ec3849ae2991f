// The TV picture: one "episodio_1" frame packet (20 s in: a quiz game, the
// set, the characters) drawn through the camera on air into an offscreen
// 1280 x 720 software target, its pieces sorted far to near; beside it the
// same packet's pieces drawn in the order gathered through the flat front
// view (no perspective, no sort).
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/front_view.h"
#include "app/tv_picture.h"
#include "app/ui_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60;
constexpr eng::Vec2 kOutput{1280, 720};

struct TvFrame {
  eng::LogCapture quiet;
  eng::Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<app::UiRenderer> ui;
  std::unique_ptr<app::TvPicture> picture;

  TvFrame() {
    TTF_Init();
    engine.screenSize = kOutput;
    engine.scenes().SetSceneFolder(fs::path(QS_CONTENT_DIR) / "scenes");
    engine.scenes().LoadSceneNow("episodio_1");
    for (int i = 0; i < 60 * 20; ++i) engine.Step(kDt);
    engine.render().Extract(engine.time().frameCount, kOutput);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ui = std::make_unique<app::UiRenderer>(engine, renderer, fs::path(QS_CONTENT_DIR) / "images");
    picture = std::make_unique<app::TvPicture>(renderer, *ui);
    picture->Draw(engine.render().packet(), engine.time().unscaledTime);  // the monitors' feeds
  }
  ~TvFrame() {
    picture.reset();
    ui.reset();
    engine.scenes().UnloadAll();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_Quit();
  }
  void Film(benchmark::State& state, const eng::Projection& projection, bool sorted) {
    const eng::RenderWorld& world = *engine.render().packet().world;
    for (auto _ : state) {
      SDL_RenderClear(renderer);
      picture->Film(world, projection, engine.time().unscaledTime, sorted);
    }
    state.counters["pieces"] = static_cast<double>(picture->Pieces().Items().size());
  }
};

void BM_TvFrameDraw(benchmark::State& state) {
  TvFrame frame;
  if (!eng::FilmingCamera(*frame.engine.render().packet().world)) state.SkipWithError("no camera films episodio_1");
  frame.Film(state, app::PictureProjection(*frame.engine.render().packet().world, kOutput), true);
}
BENCHMARK(BM_TvFrameDraw)->Unit(benchmark::kMicrosecond);

void BM_TvFrameDraw_Baseline(benchmark::State& state) {
  TvFrame frame;
  frame.Film(state, app::FrontView(kOutput), false);
}
BENCHMARK(BM_TvFrameDraw_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
