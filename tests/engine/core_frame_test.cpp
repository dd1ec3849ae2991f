// The frame's declared phases: each part of the engine takes its turn in the
// same order every frame, whatever was used first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"

using namespace eng;
using core_test::Note;
using core_test::World;

namespace {

using Lines = std::vector<std::string>;

// Notes each turn it gets in a frame, starting from its second frame.
class PhaseProbe : public Component {
 public:
  void Tick() { Note("scheduled call"); }

 protected:
  void Start() override {
    StartRoutine(Loop());
    // Long enough to be still running in the second frame, the one under test. The flag keeps
    // callbacks silent until the first Update has run.
    Tweens::Float(this, 0, 1, 1000, [this](float) {
      if (armed_) Note("tween");
    });
  }
  void Update() override {
    armed_ = true;
    Note("update");
    // With no delay the call still waits for its phase: it is noted later in the same frame, after
    // the routine.
    Invoke("Tick", 0);
  }
  void LateUpdate() override { Note("late update"); }
  void OnAnimationApplied() override { Note("animation applied"); }

 private:
  Routine Loop() {
    for (;;) {
      // Waits before noting, so starting the routine adds no line of its own from within Start.
      co_await NextFrame();
      Note("routine");
    }
  }
  bool armed_ = false;
};
QS_COMPONENT(PhaseProbe, "TestPhaseProbe") { t.Op("Tick", &PhaseProbe::Tick); }

TEST(CoreFrame, EveryPhaseTakesItsTurnInTheDeclaredOrder) {
  World w;
  Engine& e = w.engine;
  // A system in each phase that the engine leaves to modules and tools.
  e.AddSystem(Phase::Time, "test", [&e] { Note("time " + std::to_string(e.time().frameCount)); });
  e.AddSystem(Phase::Start, "test", [] { Note("start phase"); });
  e.AddSystem(Phase::Input, "test", [] { Note("input phase"); });
  e.AddSystem(Phase::Timeline, "test", [] { Note("timeline"); });
  // Captured by reference in the animation system, which therefore sees the probe assigned further
  // down; until then the null checks skip it.
  PhaseProbe* probe = nullptr;
  e.AddSystem(Phase::Animation, "test", [&] {
    Note("animation");
    if (probe) e.MarkAnimated(*probe);
    if (probe) e.MarkAnimated(*probe);  // written twice, told once
  });
  e.AddSystem(Phase::AudioParams, "test", [] { Note("audio params"); });
  e.AddSystem(Phase::RenderExtract, "test", [] { Note("render extract"); });
  e.AddSystem(Phase::EndOfFrame, "test", [] { Note("end of frame"); });
  // Added after all the systems, to show that the order of turns follows the phases and not the
  // order of set-up.
  probe = w.scene.CreateRoot("Probe")->AddComponent<PhaseProbe>();
  w.Step();
  // The first frame includes the probe's start-up, so its lines are dropped and the second frame
  // is compared alone.
  w.journal.lines.clear();
  w.Step();
  EXPECT_EQ(w.journal.lines,
            (Lines{"time 2", "start phase", "input phase", "update", "routine", "scheduled call", "timeline",
                   "animation", "animation applied", "late update", "tween", "audio params", "render extract",
                   "end of frame", "frame 2"}));
}

TEST(CoreFrame, ModulesSitInTheirPhasesFromTheStart) {
  Engine e;
  // Names within one phase are listed in running order, so scheduled calls follow routines.
  // EndOfFrame has an entry with no names: an engine nobody has added to keeps that phase empty.
  const std::vector<std::pair<Phase, Lines>> expected = {
      {Phase::Time, {"clocks"}},
      {Phase::Start, {"start"}},
      {Phase::Input, {"ui input"}},
      {Phase::Update, {"update"}},
      {Phase::Routines, {"routines", "scheduled calls"}},
      {Phase::Timeline, {"timeline"}},
      {Phase::Animation, {"animation"}},
      {Phase::Late, {"late update"}},
      {Phase::Tweens, {"tweens"}},
      {Phase::AudioParams, {"audio"}},
      {Phase::RenderExtract, {"render extract"}},
      {Phase::EndOfFrame, {}},
  };
  for (auto& [phase, names] : expected) EXPECT_EQ(e.SystemNames(phase), names) << PhaseName(phase);
}

// Which passes a type takes part in is read from what it overrides.
class NoPasses : public Component {};
class UpdatesOnly : public Component {
 protected:
  void Update() override { Note("UpdatesOnly.Update"); }
};
class LateOnly : public Component {
 public:
  void LateUpdate() override { Note("LateOnly.LateUpdate"); }
};
// Overrides nothing itself; the Update it gets from its base must still count, and it notes the
// base's name.
class InheritsUpdate : public UpdatesOnly {};
class PrivateOverride : public Component {
 private:
  void Update() override { Note("PrivateOverride.Update"); }
};
// Nothing can derive from a final class to reach its protected members, and both passes must be
// detected all the same.
class FinalBoth final : public Component {
 protected:
  void Update() override { Note("FinalBoth.Update"); }
  void LateUpdate() override { Note("FinalBoth.LateUpdate"); }
};
// Not registered: added from code only.
class LooseUpdater : public Component {
 protected:
  void Update() override { Note("LooseUpdater.Update"); }
};
QS_COMPONENT(NoPasses, "TestPassNone") {}
QS_COMPONENT(UpdatesOnly, "TestPassUpdate") {}
QS_COMPONENT(LateOnly, "TestPassLate") {}
QS_COMPONENT(InheritsUpdate, "TestPassInherits") { t.Base<UpdatesOnly>(); }
QS_COMPONENT(PrivateOverride, "TestPassPrivate") {}
QS_COMPONENT(FinalBoth, "TestPassFinal") {}

TEST(CoreFrame, ATypeTakesPartOnlyInThePassesItOverrides) {
  struct Case {
    const char* type;
    bool updates, lateUpdates;
  };
  const Case cases[] = {
      {"TestPassNone", false, false},  {"TestPassUpdate", true, false},  {"TestPassLate", false, true},
      {"TestPassInherits", true, false}, {"TestPassPrivate", true, false},  // a private override cannot be seen: visited
      {"TestPassFinal", true, true},
  };
  for (const Case& c : cases) {
    // Looks up the registered name, which differs from the class name: "TestPassNone" is NoPasses.
    const TypeInfo* type = Registry::Get().Find(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_EQ(type->updates, c.updates) << c.type;
    EXPECT_EQ(type->lateUpdates, c.lateUpdates) << c.type;
  }
  // Asks the detection directly at compile time, which also covers LooseUpdater, a type the
  // registry does not hold.
  static_assert(!OverridesUpdate<NoPasses>() && !OverridesLateUpdate<NoPasses>());
  static_assert(OverridesUpdate<LooseUpdater>() && !OverridesLateUpdate<LooseUpdater>());
}

TEST(CoreFrame, EveryOverriddenPassRunsInExecutionOrderWhetherFromASceneFileOrCode) {
  World w;
  Scene& s = w.engine.scenes().LoadSceneFromText("Passes", R"({"objects": [{"name": "A", "components": [
      {"type": "TestPassNone"}, {"type": "TestPassLate"}, {"type": "TestPassInherits"},
      {"type": "TestPassPrivate"}, {"type": "TestPassFinal"}]}]})", "passes.json");
  s.Find("A")->AddComponent<LooseUpdater>();
  w.Step(2);
  // One frame's lines: the updates in component order, with LooseUpdater last because it was added
  // after loading, and then the late passes. NoPasses leaves no line, and "UpdatesOnly.Update" is
  // written by InheritsUpdate.
  const Lines frame = {"UpdatesOnly.Update", "PrivateOverride.Update", "FinalBoth.Update", "LooseUpdater.Update",
                       "LateOnly.LateUpdate", "FinalBoth.LateUpdate"};
  Lines expected = frame;
  expected.push_back("frame 1");
  // The second frame must repeat the first exactly, so no component is dropped or visited twice
  // once running.
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.push_back("frame 2");
  EXPECT_EQ(w.journal.lines, expected);
}

}  // namespace
