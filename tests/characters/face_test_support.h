#pragma once
// A world for the face tests: an engine with one scene, stepped at a dyadic
// frame length, and helpers to build a character whose mesh has named
// blendshapes.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skinned_mesh.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace face_test {

inline constexpr float kDt = 1.0f / 64;

inline std::shared_ptr<eng::Mesh> MakeMesh(std::vector<std::string> shapes, std::string name = "Face") {
  auto m = std::make_shared<eng::Mesh>();
  m->name = std::move(name);
  m->blendShapes = std::move(shapes);
  return m;
}

struct World {
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("FaceTest");

  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }

  // A character root with one face mesh below it.
  eng::Object* Character(const std::vector<std::string>& shapes, const std::string& name = "Personaggio") {
    eng::Object* root = scene.CreateRoot(name);
    eng::Object* face = root->CreateChild("Face");
    face->AddComponent<eng::SkinnedMesh>()->SetSharedMesh(MakeMesh(shapes));
    return root;
  }
};

inline eng::SkinnedMesh* MeshOf(eng::Object* character) {
  return character->GetComponentInChildren<eng::SkinnedMesh>(true);
}
inline float Weight(eng::Object* character, const std::string& shape) { return MeshOf(character)->WeightOf(shape); }
inline void SetWeight(eng::Object* character, const std::string& shape, float w) {
  auto* m = MeshOf(character);
  m->SetBlendShapeWeight(m->sharedMesh()->GetBlendShapeIndex(shape), w);
}

}  // namespace face_test

#include "engine/anim/animation_assets.h"
#include "engine/anim/animator.h"

namespace face_test {

// A controller with one state whose clip holds each listed shape of the
// "Face" child at a constant weight.
inline eng::Animator* AnimateConstant(eng::Object* character, const std::vector<std::pair<std::string, float>>& shapes) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = "hold";
  for (auto& [shape, w] : shapes) {
    eng::ClipCurve c;
    c.path = "Face";
    c.target = eng::ClipCurve::Target::BlendShape;
    c.shape = shape;
    c.keys = {{0, w}};
    clip->curves.push_back(c);
  }
  auto ctl = std::make_shared<eng::AnimatorController>();
  eng::AnimatorLayer layer;
  eng::AnimatorState state;
  state.name = "Hold";
  state.clip = clip;
  layer.states.push_back(state);
  ctl->layers.push_back(layer);
  auto* a = character->AddComponent<eng::Animator>();
  a->controller = ctl;
  return a;
}

}  // namespace face_test
