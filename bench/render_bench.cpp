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

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"
#include "engine/render/scene_proxies.h"
#include "engine/ui/ui_producer.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 64;

// A bundled scene stepped `frames` frames and extracted once: what follows
// changes nothing.
struct AtRest {
  eng::LogCapture quiet;
  eng::Engine engine;
  AtRest(const char* scene, int frames) {
    engine.scenes().SetSceneFolder(fs::path(QS_CONTENT_DIR) / "scenes");
    engine.scenes().LoadSceneNow(scene);
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
    Extract();
  }
  ~AtRest() { engine.scenes().UnloadAll(); }
  void Extract() { engine.render().Extract(engine.time().frameCount, engine.screenSize); }
};

// Extraction after extraction with nothing changed: the packet must stay the
// one the scene came to rest with.
void ExtractUnchanged(benchmark::State& state, AtRest& rest, const char* changed) {
  const eng::RenderWorld& world = rest.engine.render();
  const uint64_t serial = world.packet().serial;
  for (auto _ : state) {
    rest.Extract();
    benchmark::DoNotOptimize(world.packet().serial);
  }
  if (world.packet().serial != serial) state.SkipWithError(changed);
}

// Every extraction a full rebuild.
void ExtractAnew(benchmark::State& state, AtRest& rest) {
  eng::RenderWorld& world = rest.engine.render();
  for (auto _ : state) {
    world.Invalidate();
    rest.Extract();
    benchmark::DoNotOptimize(world.packet().serial);
  }
}

// The menu after its opening fade.
constexpr int kMenuFrames = 3 * 64;
void CountMenu(benchmark::State& state, AtRest& menu) {
  state.counters["items"] = static_cast<double>(eng::UiProducer::Of(menu.engine).Items().size());
}

void BM_MainMenuExtract(benchmark::State& state) {
  AtRest menu("MainMenu", kMenuFrames);
  ExtractUnchanged(state, menu, "the idle menu's packet changed");
  CountMenu(state, menu);
}
BENCHMARK(BM_MainMenuExtract)->Unit(benchmark::kMicrosecond);

void BM_MainMenuExtract_Baseline(benchmark::State& state) {
  AtRest menu("MainMenu", kMenuFrames);
  ExtractAnew(state, menu);
  CountMenu(state, menu);
}
BENCHMARK(BM_MainMenuExtract_Baseline)->Unit(benchmark::kMicrosecond);

// The Studio a second into play.
constexpr int kStudioFrames = 64;
void CountStudio(benchmark::State& state, const AtRest& studio) {
  state.counters["renderers"] = static_cast<double>(studio.engine.render().Items<eng::RendererProxy>().size());
  state.counters["writers"] = static_cast<double>(studio.engine.render().WriterCount());
}

void BM_StudioExtract(benchmark::State& state) {
  AtRest studio("Studio", kStudioFrames);
  ExtractUnchanged(state, studio, "the resting studio's packet changed");
  CountStudio(state, studio);
}
BENCHMARK(BM_StudioExtract)->Unit(benchmark::kMicrosecond);

void BM_StudioExtract_Baseline(benchmark::State& state) {
  AtRest studio("Studio", kStudioFrames);
  ExtractAnew(state, studio);
  CountStudio(state, studio);
}
BENCHMARK(BM_StudioExtract_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
