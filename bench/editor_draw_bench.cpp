// Edit mode's shapes on "episodio_1" opened at rest, as `quizshow --edit`
// extracts them every frame: the walk that asks every component for its
// editor shapes, beside the UI producer's full rebuild of the same scene in
// the same extraction.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/editor_draw.h"
#include "engine/ui/ui_producer.h"

namespace {

struct EditWorld {
  EditWorld() : engine(eng::Engine::Mode::Edit) {
    engine.scenes().LoadSceneNow("episodio_1");
    engine.Step(1.0f / 64);
  }
  eng::LogCapture quiet;
  eng::Engine engine;
};

void BM_EditorShapes(benchmark::State& state) {
  EditWorld w;
  auto& producer = *w.engine.render().Producer<eng::EditorDrawProducer>();
  for (auto _ : state) {
    producer.Invalidate(w.engine.render());
    benchmark::DoNotOptimize(producer.Extract(w.engine.render()));
  }
  state.counters["spheres"] = static_cast<double>(producer.Shapes().Spheres().size());
}
BENCHMARK(BM_EditorShapes)->Unit(benchmark::kMicrosecond);

void BM_EditorShapes_Baseline(benchmark::State& state) {
  EditWorld w;
  auto& producer = *w.engine.render().Producer<eng::UiProducer>();
  for (auto _ : state) {
    producer.Invalidate(w.engine.render());
    benchmark::DoNotOptimize(producer.Extract(w.engine.render()));
  }
}
BENCHMARK(BM_EditorShapes_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
