/*
 * Tests how a panel opens, closes and fades, frame by frame. PanelWorld loads a one-panel scene
 * and counts the panel's two events; Now takes a snapshot of panel, group and object as a State,
 * and Expect compares it with the wanted one. The timeline test follows one full open and close,
 * while StateTable runs short scripts and checks only the end state and the event counts. Frame
 * counts assume 64 frames per second, so the 0.25-s fades take 16 frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "flow/panel_controller.h"
#include "flow_test_support.h"

using namespace flowtest;
using flow::PanelController;

namespace {

// What a player could notice of a panel: the controller's own flag, three CanvasGroup values and
// whether the object is active.
struct State {
  bool isOpen;
  float alpha;
  bool interactable;
  bool blocks;
  bool active;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << "{open " << s.isOpen << ", alpha " << s.alpha << ", interactable " << s.interactable << ", blocks "
            << s.blocks << ", active " << s.active << "}";
}

// active is false because a panel deactivates its object on closing unless deactivateOnClose is
// off.
constexpr State kClosed{false, 0, false, false, false};
constexpr State kOpen{true, 1, true, true, true};

class PanelWorld : public World {
 public:
  // A panel at "Canvas/Panel"; `fields` go to its PanelController.
  explicit PanelWorld(json fields = json::object(), bool active = true, bool withGroup = true) {
    json components = json::array();
    if (withGroup) components.push_back(Component("CanvasGroup"));
    components.push_back(Component("PanelController", fields));
    Load("Panels", json::array({Node("Canvas", {Component("Canvas")},
                                     {Node("Panel", components, json::array(), active)})}));
    panel = Find("Canvas/Panel")->GetComponent<PanelController>();
    // Connected after Load, so events raised while loading would not be counted. The callbacks
    // hold this, so the world must stay where it was built.
    listening.push_back(panel->OnOpened.Connect([this] { ++opened; }));
    listening.push_back(panel->OnClosed.Connect([this] { ++closed; }));
  }

  // Requires a CanvasGroup on the panel: the pointer is used without a null check. It works on an
  // inactive panel too.
  State Now() {
    const auto* g = panel->object()->GetComponent<eng::CanvasGroup>();
    return {panel->IsOpen(), g->alpha, g->interactable, g->blocksRaycasts, panel->object()->ActiveSelf()};
  }
  // Prints the whole snapshot on a mismatch, since one wrong value is easier to place next to the
  // other four.
  void Expect(const State& want, const std::string& where) {
    const State s = Now();
    EXPECT_EQ(s.isOpen, want.isOpen) << where << " " << s;
    EXPECT_NEAR(s.alpha, want.alpha, 1e-5) << where << " " << s;
    EXPECT_EQ(s.interactable, want.interactable) << where << " " << s;
    EXPECT_EQ(s.blocks, want.blocks) << where << " " << s;
    EXPECT_EQ(s.active, want.active) << where << " " << s;
  }

  PanelController* panel = nullptr;
  int opened = 0;
  std::vector<eng::Connection> listening;
  int closed = 0;
};

// Open and close over 0.25 s (16 frames), with the panel's own easings:
// ease-out quadratic in (0.75 at half time), ease-in quadratic out (0.25 gone).
TEST(PanelController, OpenThenCloseTimeline) {
  PanelWorld w;
  w.Step();
  w.Expect(kClosed, "at start");

  w.panel->Open(0.25f);
  // Open activates the object and blocks raycasts at once, but the panel becomes interactable only
  // when the fade ends.
  w.Expect({true, 0, false, true, true}, "Open called");
  // Half of the 16 frames: 1 - 0.5 * 0.5 = 0.75.
  w.Step(8);
  w.Expect({true, 0.75f, false, true, true}, "half way in");
  // Frame 15 of 16: the event must not come before the last frame of the fade.
  w.Step(7);
  EXPECT_EQ(w.opened, 0);
  w.Step();
  w.Expect(kOpen, "opened");
  EXPECT_EQ(w.opened, 1);

  w.panel->Close(0.25f);
  // Closing gives up input at once, while the object stays active until the fade has finished.
  w.Expect({false, 1, false, false, true}, "Close called");
  w.Step(8);
  w.Expect({false, 0.75f, false, false, true}, "half way out");
  w.Step(7);
  EXPECT_EQ(w.closed, 0);
  w.Step();
  w.Expect(kClosed, "closed");
  EXPECT_EQ(w.closed, 1);
  EXPECT_EQ(w.opened, 1);
}

// act runs on a freshly loaded world with no frame stepped yet; opened and closed are the event
// totals expected after it. Empty braces for fields make a null json, not an empty object.
struct Case {
  const char* name;
  json fields;
  bool active;
  std::function<void(PanelWorld&)> act;
  State want;
  int opened;
  int closed;
};

TEST(PanelController, StateTable) {
  const Case cases[] = {
      {"closed at creation by default", {}, true, [](PanelWorld& w) { w.Step(); }, kClosed, 0, 0},
      {"startOpen shows it at creation", {{"startOpen", true}}, true, [](PanelWorld& w) { w.Step(); }, kOpen, 0, 0},
      {"Open while open fades 1 to 1 and raises OnOpened again",
       {{"startOpen", true}},
       true,
       [](PanelWorld& w) {
         w.panel->Open(0.25f);
         // Frame 15 of 16: alpha has nowhere to go, yet input is still withheld until the fade
         // ends.
         w.Step(15);
         EXPECT_FALSE(w.Now().interactable);
         EXPECT_FLOAT_EQ(w.Now().alpha, 1);
         w.Step();
       },
       kOpen, 1, 0},
      {"Close during the opening fade: no OnOpened, closes from the alpha reached",
       {},
       true,
       [](PanelWorld& w) {
         w.panel->Open(0.25f);
         w.Step(8);
         // Replaces the running fade, so OnOpened is never raised. The closing fade starts from
         // 0.75 and still takes its full 16 frames.
         w.panel->Close(0.25f);
         EXPECT_NEAR(w.Now().alpha, 0.75f, 1e-5);
         w.Step(16);
       },
       kClosed, 0, 1},
      {"Toggle during a fade reverses it",
       {{"fadeInDuration", 0.25}, {"fadeOutDuration", 0.25}},
       true,
       [](PanelWorld& w) {
         // The first two fades are cut after 4 of their 16 frames, so neither raises its event;
         // only the third runs to its end, which gives one opened and no closed.
         w.panel->Toggle();
         w.Step(4);
         w.panel->Toggle();
         EXPECT_FALSE(w.panel->IsOpen());
         w.Step(4);
         w.panel->Toggle();
         w.Step(16);
       },
       kOpen, 1, 0},
      {"unscaled fades run while the game is paused",
       {},
       true,
       [](PanelWorld& w) {
         w.engine.time().timeScale = 0;
         w.panel->Open(0.25f);
         w.Step(16);
       },
       kOpen, 1, 0},
      {"scaled fades wait while the game is paused",
       {{"ignoreTimeScale", false}},
       true,
       [](PanelWorld& w) {
         w.engine.time().timeScale = 0;
         w.panel->Open(0.25f);
         // Twice the length of the fade, yet the panel remains as Open left it: flagged open at
         // alpha 0.
         w.Step(32);
       },
       {true, 0, false, true, true}, 0, 0},
      {"deactivateOnClose off: closed stays active at alpha 0 and lets input through",
       {{"deactivateOnClose", false}, {"startOpen", true}},
       true,
       [](PanelWorld& w) {
         w.panel->Close(0.25f);
         w.Step(16);
       },
       {false, 0, false, false, true}, 0, 1},
      {"HideImmediate before the creation step wins over startOpen",
       {{"startOpen", true}},
       false,
       [](PanelWorld& w) {
         // The object was loaded inactive, so its creation step is still to come and would
         // otherwise apply startOpen.
         w.panel->HideImmediate();
         w.panel->object()->SetActive(true);  // the creation step runs now
         w.Step();
       },
       {false, 0, false, false, true}, 0, 0},
      {"Open on a panel not yet created is not undone by its creation step",
       {},
       false,
       [](PanelWorld& w) {
         // Open has to activate the object, which triggers the creation step; by default that step
         // closes the panel, as the first case shows.
         w.panel->Open(0.25f);
         w.Step(16);
       },
       kOpen, 1, 0},
      {"Close on an inactive panel runs its fade and leaves it inactive",
       {{"startOpen", true}},
       false,
       [](PanelWorld& w) {
         // The fade runs and OnClosed is raised even though the object is inactive throughout.
         w.panel->Close(0.25f);
         w.Step(16);
       },
       kClosed, 0, 1},
      {"the immediate forms raise no event",
       {},
       true,
       [](PanelWorld& w) {
         w.panel->ShowImmediate();
         w.Step();
         w.panel->HideImmediate();
         w.Step();
         // No Step follows, so the open state must be complete when the call returns.
         w.panel->ShowImmediate();
       },
       kOpen, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelWorld w(c.fields, c.active);
    c.act(w);
    w.Expect(c.want, c.name);
    EXPECT_EQ(w.opened, c.opened);
    EXPECT_EQ(w.closed, c.closed);
  }
}

TEST(PanelController, AddsThePanelGroupItNeeds) {
  PanelWorld w({{"startOpen", true}}, true, /*withGroup=*/false);
  // A fatal assertion, because Expect would otherwise dereference a null group.
  ASSERT_NE(w.panel->object()->GetComponent<eng::CanvasGroup>(), nullptr);
  w.Expect(kOpen, "created");
}

TEST(PanelController, DestroyingThePanelStopsItsFade) {
  PanelWorld w;
  // Fetched before the destruction, after which w.panel must not be used. Only the controller is
  // destroyed, so the group can still be read.
  auto* group = w.panel->object()->GetComponent<eng::CanvasGroup>();
  w.panel->Open(0.25f);
  eng::Destroy(w.panel);
  w.Step();  // destroyed at the end of this frame
  const float reached = group->alpha;
  w.Step(20);
  EXPECT_FLOAT_EQ(group->alpha, reached);
  // At most one frame of the fade may have run: 1 - (15/16)^2 is about 0.12, while two frames
  // would already give 0.23.
  EXPECT_LT(reached, 0.2f);
  EXPECT_FALSE(group->interactable);
}

}  // namespace
