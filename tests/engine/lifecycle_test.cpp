/*
 * Pins down when the engine calls a component's callbacks, when destruction takes effect and how
 * routines wait. Probe components append "label.Callback" to one shared list, and the tests
 * compare that list with the expected sequence after stepping the engine by hand. The list is
 * global, so the fixture empties it before each test. Routine tests count resumptions or record
 * frame numbers instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// Named apart from the other tests' probes: clang tells types of unnamed
// namespaces apart only by name, so the registry would mix them up.
class LifecycleProbe : public Component {
 public:
  std::string label = "p";
  bool destroySelfInAwake = false;

 protected:
  void Awake() override {
    // Logged before the destruction, so the entry is there even when the probe goes on to destroy
    // its own object.
    g_calls.push_back(label + ".Awake");
    if (destroySelfInAwake) Destroy(object());
  }
  void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
  void Start() override { g_calls.push_back(label + ".Start"); }
  void Update() override { g_calls.push_back(label + ".Update"); }
  void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class EarlyProbe : public LifecycleProbe {};

QS_COMPONENT(LifecycleProbe, "TestProbe") { t.Field("label", &LifecycleProbe::label); }
// The negative order puts this probe ahead of TestProbe, which sets none, within each phase.
QS_COMPONENT(EarlyProbe, "TestEarlyProbe") { t.Base<LifecycleProbe>().Order(-10); }

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Engine engine;
  // Initialised from the engine, so it must stay declared after it.
  Scene& scene = engine.scenes().CreateScene("Test");
  // A power of two is exact in a float, so 32 steps add up to exactly 0.5 s and frame counts can
  // be compared without tolerance.
  static constexpr float kDt = 1.0f / 64;
};

// On an active object Awake and OnEnable run inside AddComponent, before the label is set, and are
// logged under the default "p". Tests that check those entries deactivate the object first.
LifecycleProbe* AddProbe(Object* o, const std::string& label) {
  auto* p = o->AddComponent<LifecycleProbe>();
  p->label = label;
  return p;
}

}  // namespace

TEST_F(Lifecycle, CallbacksRunInOrderAcrossFrames) {
  Object* o = scene.CreateRoot("A");
  o->SetActive(false);
  AddProbe(o, "a");
  EXPECT_TRUE(g_calls.empty()) << "an inactive object's components are not created yet";
  o->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.Step(kDt);
  engine.Step(kDt);
  o->SetActive(false);
  Destroy(o);
  engine.Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder) {
  Object* o = scene.CreateRoot("A");
  AddProbe(o, "late1");
  auto* early = o->AddComponent<EarlyProbe>();
  early->label = "early";
  AddProbe(o, "late2");
  // Drops the Awake and OnEnable entries from the adding, leaving just what the step calls. Each
  // phase then finishes for all probes before the next begins, with late1 before late2 because it
  // was added first.
  g_calls.clear();
  engine.Step(kDt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"early.Start", "late1.Start", "late2.Start", "early.Update",
                                               "late1.Update", "late2.Update", "early.LateUpdate",
                                               "late1.LateUpdate", "late2.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingOwnObjectInAwakeIsImmediate) {
  Object* o = scene.CreateRoot("A");
  o->SetActive(false);
  LifecycleProbe* p = AddProbe(o, "dup");
  // Must be set while the object is inactive, as Awake runs during the SetActive below.
  p->destroySelfInAwake = true;
  Ref<LifecycleProbe> ref(p);
  o->SetActive(true);
  EXPECT_FALSE(ref) << "reads as missing at once";
  engine.Step(kDt);
  // The probe was never enabled, so neither OnEnable nor OnDisable appears.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"dup.Awake", "dup.OnDestroy"}));
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(Lifecycle, DeferredDestroyKeepsObjectUntilEndOfFrame) {
  Object* o = scene.CreateRoot("A");
  LifecycleProbe* p = AddProbe(o, "a");
  Ref<LifecycleProbe> ref(p);
  engine.Step(kDt);
  Destroy(p);
  EXPECT_TRUE(ref);
  engine.Step(kDt);
  EXPECT_FALSE(ref);
  // Destroying a component leaves its object in place, now empty.
  EXPECT_EQ(o->Components().size(), 0u);
}

TEST_F(Lifecycle, RoutinesEndOnDeactivateNotOnDisable) {
  Object* o = scene.CreateRoot("A");
  LifecycleProbe* p = AddProbe(o, "a");
  int ticks = 0;
  // The coroutine reaches its captures through the lambda object, so the lambda needs a name that
  // lives as long as the steps; a temporary would be gone at the first resumption.
  auto counter = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  p->StartRoutine(counter());
  EXPECT_EQ(ticks, 1) << "first step runs inside the start";
  engine.Step(kDt);
  EXPECT_EQ(ticks, 2);
  p->SetEnabled(false);
  engine.Step(kDt);
  EXPECT_EQ(ticks, 3);
  o->SetActive(false);
  engine.Step(kDt);
  EXPECT_EQ(ticks, 3);
  o->SetActive(true);
  EXPECT_TRUE(p->StartRoutine(counter())) << "disabled but active: starts";
}

TEST_F(Lifecycle, SecondsWaitsFollowScaledTime) {
  Object* o = scene.CreateRoot("A");
  LifecycleProbe* p = AddProbe(o, "a");
  std::vector<int64_t> frames;
  auto r = [&]() -> Routine {
    // Even a wait of zero gives up the current run and resumes in the next frame, here frame 1.
    co_await Seconds(0);
    frames.push_back(engine.time().frameCount);
    co_await Seconds(0.5);
    frames.push_back(engine.time().frameCount);
    co_await RealSeconds(0.25);
    frames.push_back(engine.time().frameCount);
  };
  p->StartRoutine(r());
  // 0.5 s is 32 steps, so the second wait ends in frame 1 + 32 = 33, the last of this loop. The
  // real-time wait thus runs entirely at time scale 0 and ends 0.25 * 64 = 16 frames later, in
  // frame 49.
  for (int i = 0; i < 33; ++i) engine.Step(kDt);
  engine.time().timeScale = 0;
  for (int i = 0; i < 100; ++i) engine.Step(kDt);
  EXPECT_EQ(frames.size(), 3u) << "unscaled waits go on at time scale 0";
  // Ends the test on a wrong count, so the indexing below stays within the vector.
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], 1);
  EXPECT_EQ(frames[1], 33);
  EXPECT_EQ(frames[2], 33 + 16);
}
