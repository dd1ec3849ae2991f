#pragma once
// Shared by the studio tests: an engine in play or edit mode with one empty
// scene, stepped at 1/64 s, and builders for the studio's emissive pieces.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/property_id.h"
#include "engine/render/renderer.h"

namespace studio_test {

inline constexpr float kDt = 1.0f / 64;

inline std::shared_ptr<const eng::Material> EmissiveMaterial(eng::Color emission, bool keyword = true,
                                                             bool hasProperty = true) {
  auto m = std::make_shared<eng::Material>("Test");
  if (hasProperty) m->SetColor(eng::PropertyId("_EmissionColor"), emission);
  if (keyword) m->EnableKeyword("_EMISSION");
  return m;
}

inline eng::Color Emission(const eng::Renderer& r) {
  eng::PropertyBlock b;
  r.GetPropertyBlock(b);
  return b.GetColor(eng::PropertyId("_EmissionColor"), {-1, -1, -1, -1});
}

struct World {
  explicit World(eng::Engine::Mode mode = eng::Engine::Mode::Play) : engine(mode) {}
  World(const World&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  // Steps until the scaled clock has advanced by `seconds` (a multiple of kDt).
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDt + 0.5)); }

  // An inactive object under `parent` (a root when null), to be filled
  // before it is activated.
  eng::Object* Make(const std::string& name, eng::Object* parent = nullptr) {
    eng::Object* o = parent ? parent->CreateChild(name) : scene.CreateRoot(name);
    o->SetActive(false);
    return o;
  }
  // A renderer with `material` on a new object under `parent`.
  eng::Renderer* MakeRenderer(const std::string& name, eng::Object* parent,
                              std::shared_ptr<const eng::Material> material) {
    eng::Object* o = parent->CreateChild(name);
    auto* r = o->AddComponent<eng::Renderer>();
    r->sharedMaterial = std::move(material);
    return r;
  }

  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("StudioTest");
};

}  // namespace studio_test
