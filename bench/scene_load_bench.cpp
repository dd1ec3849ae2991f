// Loading a scene file of 1,000 and of 100,000 objects, beside a bare JSON
// parse of the same text: the loader's own work (objects, components, fields,
// references, activation) should stay within a small multiple of the parse
// at both sizes, i.e. linear in the number of objects.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace {

// A plain component with a few designer fields and one reference.
class BenchNode : public eng::Component {
 public:
  int score = 0;
  float weight = 1;
  std::string caption;
  bool lit = false;
  eng::Vec3 offset;
  eng::Ref<eng::Object> next;
};

QS_COMPONENT(BenchNode, "BenchSceneNode") {
  t.Field("score", &BenchNode::score)
      .Field("weight", &BenchNode::weight)
      .Field("caption", &BenchNode::caption)
      .Field("lit", &BenchNode::lit)
      .Field("offset", &BenchNode::offset)
      .Field("next", &BenchNode::next);
}

constexpr int kPerGroup = 49;  // each group is 50 objects: itself and 49 items

std::string ItemPath(int group, int item) {
  return "Group" + std::to_string(group) + "/Item" + std::to_string(item);
}

// Root groups of 49 items, `count` objects in all; every object carries one
// BenchNode whose reference names another object of the file (the next item,
// or the next group).
std::string MakeSceneText(int count) {
  const int groups = count / (kPerGroup + 1);
  {
    using nlohmann::json;
    auto node = [](int i, const std::string& next) {
      return json::array({json{{"type", "BenchSceneNode"},
                               {"score", i},
                               {"weight", 0.5 + i},
                               {"caption", "Oggetto " + std::to_string(i)},
                               {"lit", i % 2 == 0},
                               {"offset", {i, 2 * i, 0.25}},
                               {"next", next}}});
    };
    json objects = json::array();
    int n = 0;
    for (int g = 0; g < groups; ++g) {
      json children = json::array();
      for (int i = 0; i < kPerGroup; ++i) {
        const std::string next = i + 1 < kPerGroup ? ItemPath(g, i + 1) : "Group" + std::to_string(g);
        children.push_back({{"name", "Item" + std::to_string(i)},
                            {"position", {i, g, 0}},
                            {"components", node(n++, next)}});
      }
      objects.push_back({{"name", "Group" + std::to_string(g)},
                         {"tag", "Bench"},
                         {"components", node(n++, "Group" + std::to_string((g + 1) % groups))},
                         {"children", children}});
    }
    return json{{"objects", objects}}.dump(1);
  }
}

const std::string& SceneText(int objects) {
  static std::map<int, std::string> texts;
  auto it = texts.find(objects);
  if (it == texts.end()) it = texts.emplace(objects, MakeSceneText(objects)).first;
  return it->second;
}

void BM_SceneLoad_Baseline(benchmark::State& state) {
  const std::string& text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneLoad_Baseline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Parse, build, resolve references and activate (Awake, OnEnable); unloading
// the previous scene is left out of the timing.
void BM_SceneLoad(benchmark::State& state) {
  const std::string& text = SceneText(static_cast<int>(state.range(0)));
  eng::Engine engine;
  for (auto _ : state) {
    eng::Scene& scene = engine.scenes().LoadSceneFromText("Bench", text, "bench.json");
    benchmark::DoNotOptimize(&scene);
    state.PauseTiming();
    engine.scenes().UnloadAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
