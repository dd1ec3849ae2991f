// The studio's per-frame costs, each beside its baseline in the same run:
//   - the late pass over 64 spotlights and 32 sign letters when no value
//     changed (each light compares its effective factor and colour and
//     writes nothing), beside a bare loop over the same lights comparing
//     two floats each;
//   - the same late pass when every value changes every frame (each light
//     reads, sets and writes back its renderer's property block);
//   - a whole frame of the bundled "Studio" scene with every effect running
//     (spotlight sequences, sign sequences, monitor fade and drift, strobes,
//     pan-and-zoom, scroller, props), headless, beside the frame of an empty
//     scene. A 60 fps frame is 16.7 ms; the studio's share should stay
//     within 2 % of it (0.33 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/property_id.h"
#include "engine/render/renderer.h"
#include "studio/logo_led_controller.h"
#include "studio/logo_led_letter.h"
#include "studio/tv_studio_controller.h"
#include "studio/tv_studio_light.h"

namespace {

constexpr float kDt = 1.0f / 60;

// 64 spotlights under a root and a sign of 32 letters, all enabled.
struct Lights {
  Lights() {
    auto material = std::make_shared<eng::Material>("Bench");
    material->SetColor(eng::PropertyId("_EmissionColor"), {2, 1, 0, 1});
    material->EnableKeyword("_EMISSION");
    eng::Object* root = scene.CreateRoot("Studio");
    root->SetActive(false);
    studioRoot = root->AddComponent<studio::TvStudioController>();
    eng::Object* ceiling = root->CreateChild("Faro Soffitto");
    for (int i = 0; i < 64; ++i)
      ceiling->CreateChild("Lampada " + std::to_string(i))->AddComponent<eng::Renderer>()->sharedMaterial = material;
    eng::Object* logo = root->CreateChild("Logo");
    auto* sign = logo->AddComponent<studio::LogoLedController>();
    for (int i = 0; i < 32; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "L%02d_Colore", i);
      logo->CreateChild(name)->AddComponent<eng::Renderer>()->sharedMaterial = material;
    }
    root->SetActive(true);
    for (auto& l : studioRoot->faretti.lights) spots.push_back(l.get());
    for (auto& l : sign->letters) letters.push_back(l.get());
  }
  void LatePass() {
    for (auto* s : spots) s->Apply(false);
    for (auto* l : letters) l->Apply(false);
  }
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Bench");
  studio::TvStudioController* studioRoot;
  std::vector<studio::TvStudioLight*> spots;
  std::vector<studio::LogoLedLetter*> letters;
};

void BM_StudioLatePassIdle_Baseline(benchmark::State& state) {
  Lights l;
  std::vector<float> last(l.spots.size() + l.letters.size(), 1);
  for (auto _ : state) {
    int changed = 0;
    size_t i = 0;
    for (auto* s : l.spots) changed += s->intensity != last[i++];
    for (auto* t : l.letters) changed += t->intensity != last[i++];
    benchmark::DoNotOptimize(changed);
  }
}
BENCHMARK(BM_StudioLatePassIdle_Baseline);

void BM_StudioLatePassIdle(benchmark::State& state) {
  Lights l;
  for (auto _ : state) l.LatePass();
}
BENCHMARK(BM_StudioLatePassIdle);

void BM_StudioLatePassChanged(benchmark::State& state) {
  Lights l;
  float v = 1;
  for (auto _ : state) {
    v = v > 2 ? 1 : v + 0.001f;
    for (auto* s : l.spots) s->intensity = v;
    for (auto* t : l.letters) t->intensity = v;
    l.LatePass();
  }
}
BENCHMARK(BM_StudioLatePassChanged);

void BM_StudioSceneFrame_Baseline(benchmark::State& state) {
  eng::Engine engine;
  engine.scenes().CreateScene("Empty");
  for (auto _ : state) engine.Step(kDt);
}
BENCHMARK(BM_StudioSceneFrame_Baseline);

void BM_StudioSceneFrame(benchmark::State& state) {
  eng::LogCapture quiet;
  eng::Engine engine;
  engine.scenes().SetSceneFolder(std::string(QS_CONTENT_DIR) + "/scenes");
  engine.scenes().LoadSceneNow("Studio");
  for (int i = 0; i < 120; ++i) engine.Step(kDt);  // every effect under way
  for (auto _ : state) {
    engine.Step(kDt);
    if (quiet.Entries().size() > 1000) quiet.Clear();
  }
}
BENCHMARK(BM_StudioSceneFrame);

}  // namespace
