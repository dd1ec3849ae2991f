// The main menu's frame extraction, each beside a baseline in the same run:
//   - BM_MainMenuExtract: the UI producer's pass over the idle menu when
//     nothing changed (what every idle frame costs); beside it the full
//     rebuild of the same packet (every item and interned text made anew,
//     as on the first frame).
//   - BM_StudioExtract: the bundled "Studio" scene's extraction when nothing
//     changed since the last one (the set's proxies, polled lights and
//     cameras, the UI with its monitors' canvases and podium labels); beside
//     it the full rebuild of the same (every proxy written again, every
//     producer from scratch).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"
#include "engine/render/scene_proxies.h"
#include "engine/ui/ui_render.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 64;

// The menu after its opening fade, at rest.
struct IdleMenu {
  eng::LogCapture quiet;
  eng::Engine engine;
  IdleMenu() {
    engine.scenes().SetSceneFolder(fs::path(QS_CONTENT_DIR) / "scenes");
    engine.scenes().LoadSceneNow("MainMenu");
    for (int i = 0; i < 3 * 64; ++i) engine.Step(kDt);  // the fade is over
    engine.render().Extract(engine.time().frameCount, engine.screenSize);
  }
  ~IdleMenu() {
    engine.scenes().UnloadAll();
  }
};

void BM_MainMenuExtract(benchmark::State& state) {
  IdleMenu menu;
  eng::RenderWorld& world = menu.engine.render();
  const uint64_t serial = world.packet().serial;
  for (auto _ : state) {
    world.Extract(menu.engine.time().frameCount, menu.engine.screenSize);
    benchmark::DoNotOptimize(world.packet().serial);
  }
  if (world.packet().serial != serial) state.SkipWithError("the idle menu's packet changed");
  state.counters["items"] = static_cast<double>(eng::UiProducer::Of(menu.engine).Items().size());
}
BENCHMARK(BM_MainMenuExtract)->Unit(benchmark::kMicrosecond);

void BM_MainMenuExtract_Baseline(benchmark::State& state) {
  IdleMenu menu;
  eng::RenderWorld& world = menu.engine.render();
  for (auto _ : state) {
    world.Invalidate();
    world.Extract(menu.engine.time().frameCount, menu.engine.screenSize);
    benchmark::DoNotOptimize(world.packet().serial);
  }
  state.counters["items"] = static_cast<double>(eng::UiProducer::Of(menu.engine).Items().size());
}
BENCHMARK(BM_MainMenuExtract_Baseline)->Unit(benchmark::kMicrosecond);

// The Studio a second into play, extracted once: what follows changes nothing.
struct StudioAtRest {
  eng::LogCapture quiet;
  eng::Engine engine;
  StudioAtRest() {
    engine.scenes().SetSceneFolder(fs::path(QS_CONTENT_DIR) / "scenes");
    engine.scenes().LoadSceneNow("Studio");
    for (int i = 0; i < 64; ++i) engine.Step(kDt);
    engine.render().Extract(engine.time().frameCount, engine.screenSize);
  }
  ~StudioAtRest() { engine.scenes().UnloadAll(); }
  void Count(benchmark::State& state) const {
    state.counters["renderers"] = static_cast<double>(engine.render().Items<eng::RendererProxy>().size());
    state.counters["writers"] = static_cast<double>(engine.render().WriterCount());
  }
};

void BM_StudioExtract(benchmark::State& state) {
  StudioAtRest studio;
  eng::RenderWorld& world = studio.engine.render();
  const uint64_t serial = world.packet().serial;
  for (auto _ : state) {
    world.Extract(studio.engine.time().frameCount, studio.engine.screenSize);
    benchmark::DoNotOptimize(world.packet().serial);
  }
  if (world.packet().serial != serial) state.SkipWithError("the resting studio's packet changed");
  studio.Count(state);
}
BENCHMARK(BM_StudioExtract)->Unit(benchmark::kMicrosecond);

void BM_StudioExtract_Baseline(benchmark::State& state) {
  StudioAtRest studio;
  eng::RenderWorld& world = studio.engine.render();
  for (auto _ : state) {
    world.Invalidate();
    world.Extract(studio.engine.time().frameCount, studio.engine.screenSize);
    benchmark::DoNotOptimize(world.packet().serial);
  }
  studio.Count(state);
}
BENCHMARK(BM_StudioExtract_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
