/*
 * Drives synthetic pointer input through the engine and counts which button's onClick fires, so
 * picking, press tracking and state tints are checked from the outside. The fixture stacks two
 * buttons on one rectangle and connects a counter to each; tests then add rivals, canvases or
 * groups and compare the counts. HitTest and BuildDrawList are read next to the clicks, because
 * the same object must be on top in both. The two scene tests build their own Engine and load JSON
 * text, covering calls bound in data and the error for an unknown field.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/hit_test.h"
#include "engine/core/reflection.h"
#include "engine/ui/event_system.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

using uitest::UiProbe;

// The string is the type name that scene text uses: the JSON below finds this component as
// "UiTestProbe" and calls its ops by the names "Bump" and "Say". Renaming either here breaks the
// load or the bound calls there.
QS_COMPONENT(UiProbe, "UiTestProbe") {
  t.Op("Bump", &UiProbe::Bump).Op("Take", &UiProbe::Take).Op("Say", &UiProbe::Say);
}

// Member initialisers run in declaration order after the base is built, so canvas already exists
// and back is made before front. Swapping the two declarations would swap which one is on top.
// gtest builds a new fixture for each test, so the counters start at 0.
class UiClick : public uitest::UiTest {
 protected:
  // Two buttons on the same spot: `front` is drawn over `back`.
  Button* back = MakeButton(canvas, "Back", {100, 100}, {200, 80});
  Button* front = MakeButton(canvas, "Front", {100, 100}, {200, 80});
  int backClicks = 0, frontClicks = 0;
  std::vector<Connection> listening;

  void SetUp() override {
    listening.push_back(back->onClick.Connect([this] { ++backClicks; }));
    listening.push_back(front->onClick.Connect([this] { ++frontClicks; }));
  }
};

}  // namespace

TEST_F(UiClick, WhoReceivesTheClick) {
  // One row: setup alters the new front button, then back and front give the clicks expected on
  // each after a single click at the shared centre. 0 and 0 means the press was caught but nothing
  // reacted, which differs from passing through (1 and 0).
  struct Case {
    const char* name;
    std::function<void(Button* front)> setup;
    int back, front;
  };
  const std::vector<Case> cases = {
      {"topmost wins", [](Button*) {}, 0, 1},
      {"non-interactable front catches the press and does nothing",
       [](Button* f) { f->interactable = false; }, 0, 0},
      {"group not interactable", [](Button* f) { f->object()->AddComponent<CanvasGroup>()->interactable = false; }, 0,
       0},
      {"group not blocking passes through",
       [](Button* f) { f->object()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
      {"inactive front passes through", [](Button* f) { f->object()->SetActive(false); }, 1, 0},
      {"disabled button: its image still catches the press, nothing reacts",
       [](Button* f) { f->SetEnabled(false); }, 0, 0},
      {"front image not a raycast target",
       [](Button* f) { f->targetGraphic->raycastTarget = false; }, 1, 0},
  };
  for (const Case& c : cases) {
    // Made later than the fixture's buttons, so it is drawn over them, and made anew per row so
    // one row's changes can't leak into the next.
    Object* fo = MakeButton(canvas, "Front2", {100, 100}, {200, 80})->object();
    Button* f = fo->GetComponent<Button>();
    int clicks = 0;
    auto listening = f->onClick.Connect([&] { ++clicks; });
    // Left active, it would take the click in the pass-through rows and backClicks would stay 0
    // where the table expects 1.
    front->object()->SetActive(false);  // the fixture's own front stays out of this table
    // A fixture member that would add up over the rows, unlike clicks, which is new in each.
    backClicks = 0;
    c.setup(f);
    Click(Vec2{200, 140});
    EXPECT_EQ(backClicks, c.back) << c.name;
    EXPECT_EQ(clicks, c.front) << c.name;
    // A button left over from the first row would still lie above back and catch the click that
    // "group not blocking" expects back to get.
    Destroy(fo);
    engine.Step(kDt);
  }
}

TEST_F(UiClick, ClickNeedsDownAndUpOnTheSameButton) {
  Button* other = MakeButton(canvas, "Other", {400, 100}, {200, 80});
  int otherClicks = 0;
  listening.push_back(other->onClick.Connect([&] { ++otherClicks; }));
  // The buttons don't overlap: front spans x 100 to 300 and other 400 to 600. The three presses go
  // from front to other, from other to front, and from front to empty space.
  Press(CentreOf(front->object()), CentreOf(other->object()));
  Press(CentreOf(other->object()), CentreOf(front->object()));
  Press(CentreOf(front->object()), {1000, 600});
  // Counts only go up, so a sum of 0 proves that both are 0.
  EXPECT_EQ(frontClicks + otherClicks, 0);

  // Sliding off and back before release still clicks.
  engine.PushInput(InputEvent::Down(CentreOf(front->object())));
  engine.PushInput(InputEvent::Move({1000, 600}));
  // Down, move and up are queued together and handled by the one Step below, so leaving and coming
  // back must be resolved from the event order, not from one state per frame.
  engine.PushInput(InputEvent::Up(CentreOf(front->object())));
  engine.Step(kDt);
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(UiClick, BecomingNonInteractableWhileHeldCancelsTheClick) {
  engine.PushInput(InputEvent::Down(CentreOf(front->object())));
  // The press has to be handled while front is still interactable. Without this step the flag
  // would already be off when Down is processed, and the test would only repeat the
  // non-interactable row of the table.
  engine.Step(kDt);
  front->interactable = false;
  Send(InputEvent::Up(CentreOf(front->object())));
  EXPECT_EQ(frontClicks, 0);
}

// All four buttons cover (150, 120), so only the sorting order can decide. Under is created last
// but has order -1; if creation order ruled, its button would get the click.
TEST_F(UiClick, HigherSortingOrderCanvasIsOnTop) {
  Object* overlay = MakeCanvas("Overlay", 5);
  Object* under = MakeCanvas("Under", -1);  // later in the scene but lower
  Button* top = MakeButton(overlay, "Top", {100, 100}, {200, 80});
  Button* below = MakeButton(under, "Below", {100, 100}, {200, 80});
  int topClicks = 0, belowClicks = 0;
  listening.push_back(top->onClick.Connect([&] { ++topClicks; }));
  listening.push_back(below->onClick.Connect([&] { ++belowClicks; }));
  Click(Vec2{150, 120});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(belowClicks + frontClicks, 0);
  EXPECT_EQ(HitTest(engine, {150, 120}), top->object());
  EXPECT_EQ(HitTest(engine, {1000, 600}), nullptr);
}

TEST_F(UiClick, StatesTintTheTargetGraphicInTheDrawList) {
  front->targetGraphic->color = {1, 0.5f, 1, 1};
  // Back has the same x as front, so both images match. The loop must run to the end and keep the
  // last match, since the list goes from bottom to top.
  auto frontColour = [&] {
    Color found{};
    for (const DrawItem& item : BuildDrawList(engine))
      if (item.kind == DrawKind::Image && item.rect.x == 100) found = item.color;  // the last, front, wins
    return found;
  };
  EXPECT_EQ(front->State(), SelectionState::Normal);
  EXPECT_EQ(frontColour(), (Color{1, 0.5f, 1, 1}));

  Send(InputEvent::Move(CentreOf(front->object())));
  EXPECT_EQ(front->State(), SelectionState::Highlighted);
  // The tint multiplies the graphic's own colour: red is 1 * 0.96 and green 0.5 * 0.96 = 0.48. A
  // tint that replaced the colour would give 0.96 for green as well, which is why the green
  // channel starts at 0.5.
  EXPECT_NEAR(frontColour().r, 0.96f, 1e-6);
  EXPECT_NEAR(frontColour().g, 0.48f, 1e-6);

  Send(InputEvent::Down(CentreOf(front->object())));
  EXPECT_EQ(front->State(), SelectionState::Pressed);
  EXPECT_NEAR(frontColour().r, 0.78f, 1e-6);

  Send(InputEvent::Up(CentreOf(front->object())));
  Send(InputEvent::Move({1000, 600}));
  EXPECT_EQ(front->State(), SelectionState::Normal);

  // The group sits on the canvas, above the button, so front turns Disabled while its own
  // interactable flag stays true.
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_EQ(front->State(), SelectionState::Disabled);
  EXPECT_NEAR(frontColour().a, 0.5f, 1e-6);
}

TEST(UiClickScene, SceneBoundCallsSurviveCodeListenersLeaving) {
  Engine engine;
  Scene& scene = engine.scenes().LoadSceneFromText("Menu", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
     "children": [
      {"name": "Probe", "components": [{"type": "UiTestProbe"}]},
      {"name": "Start", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [40, 60], "sizeDelta": [300, 90]},
        {"type": "Image", "color": [0.2, 0.4, 0.6, 1]},
        {"type": "Button", "targetGraphic": "Canvas/Start",
         "onClick": [{"target": "Canvas/Probe", "type": "UiTestProbe", "op": "Bump"},
                     {"target": "Canvas/Probe", "type": "UiTestProbe", "op": "Say", "arg": "via"}]}]}
    ]}]})",
                                                    "test.json");
  auto* probe = scene.Find("Canvas/Probe")->GetComponent<UiProbe>();
  Object* start = scene.Find("Canvas/Start");
  // With the anchors and pivot at 0, anchoredPosition is the corner and sizeDelta the size, so the
  // rectangle can be read straight from the JSON.
  EXPECT_EQ(start->GetComponent<RectTransform>()->WorldRect(), (Rect{40, 60, 300, 90}));
  Button* button = start->GetComponent<Button>();
  ASSERT_TRUE(button->targetGraphic);

  int code = 0;
  Connection listening = button->onClick.Connect([&] { probe->calls.push_back("code " + std::to_string(++code)); });
  auto click = [&] {
    engine.PushInput(InputEvent::Down(CentreOf(start)));
    engine.PushInput(InputEvent::Up(CentreOf(start)));
    engine.Step(1.0f / 60);
  };
  click();
  // Calls bound in the scene run first, in the order they are listed, and listeners connected from
  // code follow.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"bump", "say via", "code 1"}));

  listening.Disconnect();
  probe->calls.clear();
  click();
  // Disconnecting removes the code listener alone; the two bound calls belong to the button's data
  // and still run.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"bump", "say via"}));
}

TEST(UiClickScene, UnknownUiFieldIsAClearError) {
  Engine engine;
  try {
    // The misspelt "interactible" is the point of the test and must stay misspelt.
    engine.scenes().LoadSceneFromText("Bad", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "B", "components": [{"type": "Button", "interactible": false}]}]}]})",
                                      "bad.json");
    // Reached only if the load returns without throwing. An exception of another type isn't caught
    // here and fails the test too.
    FAIL() << "expected a SceneError";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("unknown field 'interactible' of Button"), std::string::npos) << e.what();
  }
}

// A canvas inside another is an element of the outer tree: its rectangle
// places it, and what lies in it is hit where it is drawn.
TEST_F(UiClick, CanvasInsideACanvasIsPlacedByItsRectangle) {
  front->object()->SetActive(false);
  back->object()->SetActive(false);
  Object* inner = Element(canvas, "Inner", {300, 200}, {400, 300});
  inner->AddComponent<Canvas>();
  Button* b = MakeButton(inner, "InInner", {10, 10}, {100, 50});
  // Offsets add up: 300 + 10 and 200 + 10 put the button at (310, 210) with size 100 by 50, so
  // (350, 230) is inside and its centre is (360, 235).
  EXPECT_EQ(HitTest(engine, {350, 230}), b->object());
  // If the inner canvas were laid out from the screen's corner, the button would cover (10, 10) to
  // (110, 60) and this point would hit it.
  EXPECT_EQ(HitTest(engine, {50, 30}), nullptr) << "not at the screen's corner";
  EXPECT_EQ(CentreOf(b->object()), (Vec2{360, 235}));
}
