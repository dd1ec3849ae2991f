#pragma once
// An engine with one scene read from JSON text, stepped at a dyadic frame
// length, with pointer presses at object centres and typing through the
// real UI input: the harness of the Dav Arured, Dozod Ededez and score
// panel tests.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/ui/hit_test.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace quiztest {

using json = nlohmann::json;

inline constexpr float kDt = 1.0f / 64;
inline constexpr int kFramesPerSecond = 64;

inline const eng::Color kNeutral{1, 1, 1, 1};
inline const eng::Color kRight{0.3f, 0.8f, 0.3f, 1};
inline const eng::Color kWrong{0.85f, 0.3f, 0.3f, 1};

inline json Component(const std::string& type, json fields = json::object()) {
  fields["type"] = type;
  return fields;
}
inline json Rect(eng::Vec2 anchor, eng::Vec2 size) {
  return Component("RectTransform", {{"anchorMin", {anchor.x, anchor.y}},
                                     {"anchorMax", {anchor.x, anchor.y}},
                                     {"sizeDelta", {size.x, size.y}}});
}
inline json Stretch() {
  return Component("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
}
inline json Node(const std::string& name, json components, json children = json::array()) {
  json node = json::object();
  node["name"] = name;
  node["components"] = std::move(components);
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}


// A quiz game's scene file: Canvas/Game holding the game component `game`
// (of registered type `type`), an intro page whose Start button calls
// StartGame, and the game page `page`.
inline json QuizGameSceneFile(const std::string& type, json game, json page) {
  const json startCall = {{"target", "Canvas/Game"}, {"type", type}, {"op", "StartGame"}};
  json intro = Node("Intro", json::array({Stretch()}),
                    json::array({Node("Start", json::array({Rect({0.5f, 0.8f}, {300, 90}), Component("Image"),
                                                            Component("Button", {{"onClick", {startCall}}})}))}));
  json gameNode = Node("Game", json::array({Stretch(), Component("CanvasGroup"), std::move(game)}),
                       json::array({intro, std::move(page)}));
  json file = json::object();
  file["objects"] = json::array({Node("Canvas", json::array({Component("Canvas")}), json::array({gameNode}))});
  return file;
}

class GameWorld {
 public:
  GameWorld(const std::string& name, const json& file) {
    scene = &engine.scenes().LoadSceneFromText(name, file.dump(), name + ".json");
  }
  ~GameWorld() {
    engine.scenes().UnloadAll();
  }
  GameWorld(const GameWorld&) = delete;

  eng::Object* Find(const std::string& path) const {
    eng::Object* o = scene->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  template <class T>
  T* Get(const std::string& path) const {
    eng::Object* o = Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kDt);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }

  // A press and release at the object's centre, delivered in the next frame.
  void Click(const std::string& path) {
    const eng::Vec2 at = eng::CentreOf(Find(path));
    engine.PushInput(eng::InputEvent::Down(at));
    engine.PushInput(eng::InputEvent::Up(at));
    Step();
  }
  // Typed text then Enter, both delivered in the next frame.
  void Submit(const std::string& text) {
    engine.PushInput(eng::InputEvent::Typed(text));
    engine.PushInput(eng::InputEvent::Pressed(eng::Key::Enter));
    Step();
  }
  void Type(const std::string& text) {
    engine.PushInput(eng::InputEvent::Typed(text));
    Step();
  }

  std::string Text(const std::string& path) const {
    auto* label = Get<eng::Label>(path);
    return label ? label->Text() : std::string();
  }
  eng::Color ImageColour(const std::string& path) const {
    auto* image = Get<eng::Image>(path);
    return image ? image->color : eng::Color{};
  }
  eng::Color LabelColour(const std::string& path) const {
    auto* label = Get<eng::Label>(path);
    return label ? label->color : eng::Color{};
  }
  bool Interactable(const std::string& path) const {
    auto* button = Get<eng::Button>(path);
    return button && button->IsInteractable();
  }
  bool Shown(const std::string& path) const {
    eng::Object* o = Find(path);
    return o && o->ActiveInHierarchy();
  }

  eng::Engine engine;
  eng::Scene* scene = nullptr;
};

}  // namespace quiztest
