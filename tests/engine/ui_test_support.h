#pragma once
// Shared set-up for the UI tests: an engine with one scene holding a canvas,
// and helpers to place elements and press at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/hit_test.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

using namespace eng;

// A target for calls bound in scene files ("UiTestProbe", registered in
// ui_click_test.cpp): records each call.
class UiProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Bump() { calls.push_back("bump"); }
  void Take(float v) { calls.push_back("take " + std::to_string(v)); }
  void Say(std::string s) { calls.push_back("say " + s); }
};

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60;

  // Unloading while the fixture's members live: listeners that end edits on
  // disable still find what they write to.
  void TearDown() override { engine.scenes().UnloadAll(); }

  Engine engine;
  Scene& scene = engine.scenes().CreateScene("UI");
  Object* canvas = MakeCanvas("Canvas");

  Object* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    Object* o = scene.CreateRoot(name);
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }

  // A child with a fixed-size rectangle whose top-left corner is at `topLeft`.
  static Object* Element(Object* parent, const std::string& name, Vec2 topLeft, Vec2 size) {
    Object* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = topLeft;
    rt->sizeDelta = size;
    return o;
  }

  static Button* MakeButton(Object* parent, const std::string& name, Vec2 topLeft, Vec2 size) {
    Object* o = Element(parent, name, topLeft, size);
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
  }

  void Press(Vec2 down, Vec2 up) {
    engine.PushInput(InputEvent::Down(down));
    engine.PushInput(InputEvent::Up(up));
    engine.Step(kDt);
  }
  void Click(Vec2 p) { Press(p, p); }
  void Click(const Object* o) { Click(CentreOf(o)); }
  void Send(const InputEvent& e) {
    engine.PushInput(e);
    engine.Step(kDt);
  }
};

}  // namespace uitest
