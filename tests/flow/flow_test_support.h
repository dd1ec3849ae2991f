#pragma once
// Shared by the flow tests: an engine stepped at a dyadic frame length (a
// fresh engine: empty in-memory settings, audio on its null device, the
// game's content folder), and scene files written as JSON in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"

namespace flowtest {

using json = nlohmann::json;

inline constexpr float kDt = 1.0f / 64;
// Frames after the one a fade starts in until the one it completes in: a
// tween first advances in the frame after its start.
inline int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 64 - 1e-9)); }

inline json Component(const std::string& type, json fields = json::object()) {
  fields["type"] = type;
  return fields;
}
// A braced list of one json element may arrive as that element itself
// (clang copies it rather than making an array), so lists are normalised.
inline json List(json list) {
  if (list.is_null()) return json::array();
  if (list.is_object()) return json::array({list});
  return list;
}

inline json Node(const std::string& name, json components = json::array(), json children = json::array(),
                 bool active = true) {
  components = List(std::move(components));
  children = List(std::move(children));
  json o = {{"name", name}, {"components", components}};
  if (!children.empty()) o["children"] = children;
  if (!active) o["active"] = false;
  return o;
}

class World {
 public:
  World() = default;
  ~World() { engine.scenes().UnloadAll(); }
  World(const World&) = delete;

  eng::Settings& settings() { return eng::Settings::Of(engine); }
  eng::Resources& resources() { return eng::Resources::Of(engine); }

  eng::Scene& Load(const std::string& name, const json& objects) {
    scene = &engine.scenes().LoadSceneFromText(name, json{{"objects", objects}}.dump(), name + ".json");
    return *scene;
  }
  eng::Object* Find(const std::string& path) {
    eng::Object* o = engine.scenes().Active() ? engine.scenes().Active()->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  template <class T>
  T* Get(const std::string& path) {
    eng::Object* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }

  eng::Engine engine;
  eng::Scene* scene = nullptr;
};

}  // namespace flowtest
