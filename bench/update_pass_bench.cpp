// The update pass alone (Phase::Update), beside a plain vector of as many heap
// objects with a virtual update, at 1,000, 10,000 and 100,000 objects; and a
// pass over 1,000 objects of which only 10 update, beside the plain loop of 10.
// "items_per_second" counts updates per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace {

using namespace eng;

class Counter : public Component {
 public:
  long count = 0;

 protected:
  void Update() override { ++count; }
};

// A component that does nothing per frame: it should cost nothing there.
class Idle : public Component {
 public:
  long value = 0;
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainCounter : PlainBase {
  long count = 0;
  void Update() override { ++count; }
};
// A second override that exists, so the compiler cannot prove the loop's only
// target and turn the virtual calls into inlined increments.
struct PlainOther : PlainBase {
  void Update() override {}
};

// `updating` of `objects` roots carry a Counter, the rest an Idle component.
void RunUpdatePass(benchmark::State& state, int objects, int updating) {
  Engine engine;
  Scene& scene = engine.scenes().CreateScene("Bench");
  const int every = objects / updating;
  for (int i = 0; i < objects; ++i) {
    Object* o = scene.CreateRoot("O");
    if (i % every == 0) o->AddComponent<Counter>();
    else o->AddComponent<Idle>();
  }
  engine.Step(1.0f / 60);  // the start pass
  for (auto _ : state) {
    engine.RunPhase(Phase::Update);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * updating);
}

void RunPlainLoop(benchmark::State& state, int objects) {
  std::vector<std::unique_ptr<PlainBase>> plain;
  for (int i = 0; i < objects; ++i) plain.push_back(std::make_unique<PlainCounter>());
  PlainOther other;
  benchmark::DoNotOptimize(&other);
  for (auto _ : state) {
    for (auto& o : plain) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}

void BM_UpdatePass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RunUpdatePass(state, n, n);
}
BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_UpdatePass_Baseline(benchmark::State& state) { RunPlainLoop(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_UpdatePass_Baseline)->Arg(1000)->Arg(10000)->Arg(100000);

// 1,000 objects, 10 of them updating; the baseline is the loop of those 10.
void BM_SparseUpdatePass(benchmark::State& state) { RunUpdatePass(state, 1000, static_cast<int>(state.range(0))); }
BENCHMARK(BM_SparseUpdatePass)->Arg(10);

void BM_SparseUpdatePass_Baseline(benchmark::State& state) { RunPlainLoop(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_SparseUpdatePass_Baseline)->Arg(10);

}  // namespace
