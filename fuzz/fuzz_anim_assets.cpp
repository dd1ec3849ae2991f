// Input: the bytes of a rig, an animation clip or an animator controller file
// (the first byte chooses which). Reading must never crash and never let
// anything but an AssetError out; what is accepted keeps its rules (curve
// keys ascending and finite, states named and transitions pointing at them),
// and an animator plays an accepted controller.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/anim/animation_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/storage/resources.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  eng::LogCapture quiet;
  try {
    switch (data[0] % 3) {
      case 0: {
        auto rig = eng::ReadRig(text, "fuzz.json");
        for (const auto& m : rig->meshes) Check(!m->name.empty() && rig->FindMesh(m->name) == m);
        break;
      }
      case 1: {
        auto clip = eng::ReadAnimationClip(text, "fuzz.json");
        Check(clip->length > 0 && std::isfinite(clip->length));
        for (const auto& c : clip->curves) {
          Check(!c.keys.empty());
          for (size_t i = 1; i < c.keys.size(); ++i) Check(c.keys[i].first > c.keys[i - 1].first);
          Check(std::isfinite(c.Evaluate(clip->length / 2)));
        }
        break;
      }
      default: {
        eng::Engine engine;
        auto ctl = eng::ReadAnimatorController(eng::Resources::Of(engine), text, "fuzz.json");
        for (const auto& l : ctl->layers) {
          Check(!l.states.empty() && l.defaultState >= 0 && l.defaultState < static_cast<int>(l.states.size()));
          for (const auto& t : l.transitions) Check(t.to >= 0 && t.to < static_cast<int>(l.states.size()) && t.from < static_cast<int>(l.states.size()));
        }
        eng::Object* o = engine.scenes().CreateScene("Fuzz").CreateRoot("Ballerina");
        auto* a = o->AddComponent<eng::Animator>();
        a->controller = ctl;
        for (const auto& [name, value] : ctl->parameters) a->SetBool(name, !value);
        for (int i = 0; i < 8; ++i) engine.Step(1.0f / 16);
        break;
      }
    }
  } catch (const eng::AssetError&) {
  }
  return 0;
}
