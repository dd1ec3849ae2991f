// Frame costs of the engine's hot paths, each beside a baseline in the same run
// (the update pass is in update_pass_bench.cpp):
//   - 1,000 routines waiting on a long wait, and 1,000 running tweens, against
//     a frame of an empty scene (subtract it for the cost per routine/tween).
// "items_per_second" counts components, routines or tweens per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace {

using namespace eng;

constexpr int kCount = 1000;
constexpr float kDt = 1.0f / 60;
// The routine benchmark runs millions of frames; tiny steps keep its
// 1,000-second wait from ending (the wait's cost does not depend on the step).
constexpr float kTinyDt = 1e-6f;

// --- routines and tweens -------------------------------------------------------

void BM_EngineStep_EmptyScene(benchmark::State& state) {
  Engine engine;
  engine.scenes().CreateScene("Bench");
  engine.Step(kDt);
  for (auto _ : state) engine.Step(kDt);
}
BENCHMARK(BM_EngineStep_EmptyScene);

class Host : public Component {};

Routine WaitLong() { co_await Seconds(1000); }

void BM_EngineStep_1000WaitingRoutines(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Bench");
  auto* host = scene.CreateRoot("Host")->AddComponent<Host>();
  for (int i = 0; i < kCount; ++i) host->StartRoutine(WaitLong());
  engine.Step(kTinyDt);
  for (auto _ : state) engine.Step(kTinyDt);
  if (engine.routines().Count() != static_cast<size_t>(kCount)) state.SkipWithError("routines ended early");
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EngineStep_1000WaitingRoutines);

void BM_EngineStep_1000RunningTweens(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Bench");
  std::vector<float> values(kCount);
  for (int i = 0; i < kCount; ++i) {
    Object* target = scene.CreateRoot("O");
    float* value = &values[i];
    Tweens::Float(target, 0, 1, 1e9f, [value](float v) { *value = v; });
  }
  engine.Step(kDt);
  for (auto _ : state) {
    engine.Step(kDt);
    benchmark::ClobberMemory();
  }
  if (TweenManager::Of(engine).Count() != static_cast<size_t>(kCount)) state.SkipWithError("tweens ended early");
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EngineStep_1000RunningTweens);

}  // namespace
