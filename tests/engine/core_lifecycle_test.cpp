// Lifecycle of objects and components, driven frame by frame: each case
// builds a small scene, acts between frames and compares the journal of
// callbacks with the expected one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

using namespace eng;
using core_test::Note;
using core_test::World;

namespace {

// Writes "label.Callback" for every callback; hooks let a case act inside one.
class Recorder : public Component {
 public:
  using Hook = std::function<void(Recorder&)>;
  std::string label = "r";
  // All empty by default, so a plain recorder only journals. A case may set a hook after
  // attaching, as long as the callback it wants to catch has not run yet.
  Hook onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

 protected:
  void Awake() override { Call("Awake", onAwake); }
  void OnEnable() override { Call("OnEnable", onEnable); }
  void Start() override { Call("Start", onStart); }
  void Update() override { Call("Update", onUpdate); }
  void LateUpdate() override { Call("LateUpdate", onLateUpdate); }
  void OnDisable() override { Call("OnDisable", onDisable); }
  void OnDestroy() override { Call("OnDestroy", onDestroy); }

 private:
  // Notes the line before running the hook, so whatever the hook causes is journalled after the
  // callback it happened in. In DestroyDuringUpdate, "a.Update" therefore precedes "destroy
  // requested".
  void Call(const char* what, const Hook& hook) {
    Note(label + "." + what);
    if (hook) hook(*this);
  }
};
// The two subclasses add no behaviour. They exist because execution order belongs to the
// registered type, not to the instance.
class EarlyRecorder : public Recorder {};
class LateRecorder : public Recorder {};

QS_COMPONENT(Recorder, "TestCoreRecorder") { t.Field("label", &Recorder::label); }
QS_COMPONENT(EarlyRecorder, "TestCoreEarlyRecorder") { t.Base<Recorder>().Order(-10); }
QS_COMPONENT(LateRecorder, "TestCoreLateRecorder") { t.Base<Recorder>().Order(10); }

// Labelled before it is attached, so even its Awake carries the label.
template <class T = Recorder>
T* Add(Object* o, const std::string& label) {
  // Ownership moves to the object, and the returned raw pointer is valid only until the component
  // is destroyed. On an active object, Awake and OnEnable run inside AttachComponent, so setting
  // the label afterwards would journal them as "r.Awake" and "r.OnEnable".
  auto r = std::make_unique<T>();
  r->label = label;
  return static_cast<T*>(o->AttachComponent(std::move(r)));
}

// An inactive object, so the case decides when creation happens.
Object* Dormant(World& w, const std::string& name) {
  // The root starts active and is switched off while still empty, so no callback can come from
  // this.
  Object* o = w.scene.CreateRoot(name);
  o->SetActive(false);
  return o;
}

// One scenario and the whole journal it must leave, callbacks and the case's own notes alike. The
// comparison is exact, so an extra, missing or swapped line fails the case.
struct LifecycleCase {
  const char* name;
  std::function<void(World&)> run;
  std::vector<std::string> expected;
};

using Lines = std::vector<std::string>;

// Found by GoogleTest when it prints a parameter, so a failure shows the case name rather than the
// raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

// World's Step adds a "frame N" line after each frame, which pins callbacks to frames. Cases that
// call the engine's Step directly get no such line.
const LifecycleCase kCases[] = {
    {"AwakeAndEnableRunInsideTheActivation",
     [](World& w) {
       Object* o = Dormant(w, "A");
       Add(o, "a");
       Note("added");
       o->SetActive(true);
       Note("activated");
       // Two frames, to show that Start comes only in the first while Update and LateUpdate
       // repeat.
       w.Step(2);
     },
     {"added", "a.Awake", "a.OnEnable", "activated", "a.Start", "a.Update", "a.LateUpdate", "frame 1", "a.Update",
      "a.LateUpdate", "frame 2"}},

    {"ComponentAddedToActiveObjectIsCreatedAtOnce",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Add(o, "a");
       Note("added");
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "added", "a.Start", "a.Update", "a.LateUpdate", "frame 1"}},

    {"DisabledComponentAwakesButNeitherEnablesNorStarts",
     [](World& w) {
       Object* o = Dormant(w, "A");
       // Awake depends on the object being active, not on the component being enabled, so the
       // activation below yields "a.Awake" and nothing more.
       Add(o, "a")->SetEnabled(false);
       o->SetActive(true);
       w.Step(2);
       // Start was still owed after two frames; it follows the first OnEnable, in frame 3.
       o->GetComponent<Recorder>()->SetEnabled(true);
       w.Step();
     },
     {"a.Awake", "frame 1", "frame 2", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "frame 3"}},

    {"EnableAndDisableWhileInactiveCallNothing",
     [](World& w) {
       Object* o = Dormant(w, "A");
       Recorder* a = Add(o, "a");
       a->SetEnabled(false);
       a->SetEnabled(true);
       // The last of three silent toggles leaves the component disabled, so the later activation
       // gives Awake without OnEnable.
       a->SetEnabled(false);
       w.Step();
       o->SetActive(true);
       Note("activated");
       a->SetEnabled(true);
       w.Step();
     },
     {"frame 1", "a.Awake", "activated", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "frame 2"}},

    {"StartWaitsForTheFirstActiveAndEnabledFrame",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       a->SetEnabled(false);  // before its first frame
       w.Step();
       o->SetActive(false);
       // The object is inactive here, so the flag changes without a callback and frame 2 stays
       // empty. Start needs both conditions in the same frame, which first holds in frame 3.
       a->SetEnabled(true);
       w.Step();
       o->SetActive(true);
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "frame 1", "frame 2", "a.OnEnable", "a.Start", "a.Update",
      "a.LateUpdate", "frame 3"}},

    {"ReactivationEnablesAgainButNeverAwakesOrStartsTwice",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       w.Step();
       // Toggling the object and then the component gives one OnDisable and OnEnable pair each.
       // Neither pair may bring back Awake or Start.
       o->SetActive(false);
       o->SetActive(true);
       a->SetEnabled(false);
       a->SetEnabled(true);
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "frame 1", "a.OnDisable", "a.OnEnable",
      "a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate", "frame 2"}},

    {"DestroyDisablesFirstAndWaitsForTheEndOfTheFrame",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Add(o, "a");
       w.Step();
       // Requested between frames, so the next frame still runs in full for this object: Update
       // and LateUpdate come first, then OnDisable and OnDestroy at its end.
       Destroy(o);
       Note("destroy requested");
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "frame 1", "destroy requested", "a.Update",
      "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "frame 2"}},

    {"DestroyingAComponentLeavesItsObject",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       Add(o, "b");
       w.Step();
       // Only the component is passed, so "b" on the same object keeps its callbacks and sees no
       // OnDisable.
       Destroy(a);
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
      "b.LateUpdate", "frame 1", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
      "a.OnDestroy", "frame 2"}},

    {"NoDestroyCallbackWithoutAwake",
     [](World& w) {
       Object* o = Dormant(w, "A");
       Add(o, "a");
       // The object never became active, so its component never awoke and is dropped without
       // OnDisable or OnDestroy.
       Destroy(o);
       w.Step();
     },
     {"frame 1"}},

    {"DestroyingAnInactiveAwokenObjectDisablesOnlyOnce",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Add(o, "a");
       // OnDisable is delivered here. The teardown must remember that and go straight to
       // OnDestroy.
       o->SetActive(false);
       Destroy(o);
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "frame 1"}},

    {"SceneUnloadDisablesThenDestroys",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Add(o, "a");
       Add(o->CreateChild("B"), "b");
       w.Step();
       // Making a new scene tears the current one down before the call returns, hence the
       // callbacks ahead of "replaced". Both components are disabled before either is destroyed,
       // so an OnDisable can still reach the other component.
       w.engine.scenes().CreateScene("Next");
       Note("replaced");
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
      "b.LateUpdate", "frame 1", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "replaced"}},

    {"ObjectsMadeDuringUnloadAreNeverCreated",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       // Adds an active root to a scene that is already being unloaded. Outside an unload that
       // would call Awake at once; here "late" must not appear at all.
       a->onDisable = [&w](Recorder&) { Add(w.scene.CreateRoot("Late"), "late"); };
       w.Step();
       w.engine.scenes().CreateScene("Next");
       Note("replaced");
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "frame 1", "a.OnDisable", "a.OnDestroy",
      "replaced"}},

    {"NestedActivationGoesParentFirstAndSkipsInactiveChildren",
     [](World& w) {
       Object* p = Dormant(w, "P");
       Add(p, "p");
       Object* c = p->CreateChild("C");
       Add(c, "c");
       Object* g = c->CreateChild("G");
       // Switched off before its recorder is added, so activating P passes over this branch and
       // goes on to D.
       g->SetActive(false);
       Add(g, "g");
       Add(p->CreateChild("D"), "d");
       p->SetActive(true);
       Note("parent on");
       // P and C are already active, so this one flag is enough to create "g" on the spot.
       g->SetActive(true);
       Note("grandchild on");
       // Deactivation walks depth first like activation: "g" is disabled after its parent "c" and
       // before "c"'s sibling "d".
       p->SetActive(false);
       Note("parent off");
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "d.Awake", "d.OnEnable", "parent on", "g.Awake", "g.OnEnable",
      "grandchild on", "p.OnDisable", "c.OnDisable", "g.OnDisable", "d.OnDisable", "parent off"}},

    {"ChildMovedAwayInAwakeLeavesItsSiblingsActivated",
     [](World& w) {
       Object* p = Dormant(w, "P");
       Object* c0 = p->CreateChild("C0");
       // The child leaves P's list while P is activating its children. A plain index walk would
       // then skip C1, which slides into the freed place. C0 stays active as a root, so "a0" still
       // gets its OnEnable.
       Add(c0, "a0")->onAwake = [](Recorder& self) { self.object()->SetParent(nullptr); };
       Add(p->CreateChild("C1"), "a1");
       Add(p->CreateChild("C2"), "a2");
       p->SetActive(true);
       Note(c0->Parent() ? "still a child" : "now a root");
     },
     {"a0.Awake", "a0.OnEnable", "a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "now a root"}},

    {"ChildMovedUnderAnInactiveObjectInAwakeGoesQuiet",
     [](World& w) {
       Object* off = Dormant(w, "Off");
       Object* p = Dormant(w, "P");
       Object* c0 = p->CreateChild("C0");
       Recorder* a0 = Add(c0, "a0");
       // Once Awake returns, the object sits under an inactive parent. So "a0" gets no OnEnable
       // and "b0" no Awake, while the sibling C1 is activated as usual.
       a0->onAwake = [off](Recorder& self) { self.object()->SetParent(off); };
       Add(c0, "b0");
       Add(p->CreateChild("C1"), "a1");
       p->SetActive(true);
     },
     {"a0.Awake", "a1.Awake", "a1.OnEnable"}},

    {"ChildLeavingDuringTeardownDoesNotSpareItsSibling",
     [](World& w) {
       Object* p = w.scene.CreateRoot("P");
       // The move is refused with a warning because C0 is already being destroyed. If it were
       // allowed, C0 would survive as a root and "no roots" would fail.
       Add(p->CreateChild("C0"), "a0")->onDestroy = [](Recorder& self) { self.object()->SetParent(nullptr); };
       Add(p->CreateChild("C1"), "a1");
       Destroy(p);
       // Opened just before the frame that destroys P, so the warnings copied into the journal
       // below come from that frame.
       LogCapture log;
       w.engine.Step(core_test::kDt);
       Note(w.scene.Roots().empty() ? "no roots" : "roots left");
       for (auto& m : log.Warnings()) Note(m);
     },
     {"a0.Awake", "a0.OnEnable", "a1.Awake", "a1.OnEnable", "a0.Start", "a1.Start", "a0.Update", "a1.Update",
      "a0.LateUpdate", "a1.LateUpdate", "a0.OnDisable", "a1.OnDisable", "a0.OnDestroy", "a1.OnDestroy", "no roots",
      "Cannot move an object that is being destroyed"}},

    {"ChildUnderInactiveParentWaitsForIt",
     [](World& w) {
       Object* p = Dormant(w, "P");
       Object* c = p->CreateChild("C");
       Add(c, "c");
       c->SetActive(false);
       // The child's own flag is on again, but the inactive parent decides, so nothing is called
       // until P is activated.
       c->SetActive(true);
       Note("child toggled");
       p->SetActive(true);
     },
     {"child toggled", "c.Awake", "c.OnEnable"}},

    {"ComponentAddedDuringUpdateStartsNextFrame",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       a->onUpdate = [](Recorder& self) {
         // The count check keeps this to one addition: the hook runs again in frame 2, when the
         // object already has two components.
         if (self.object()->Components().size() == 1) Add(self.object(), "b");
       };
       // In frame 1 "b" gets only Awake and OnEnable, right inside "a.Update". It misses that
       // frame's LateUpdate too, because Start must come before both and waits for frame 2.
       w.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "frame 1", "b.Start",
      "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "frame 2"}},

    {"ToggledOffAndOnBeforeItsTurnStillUpdates",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       Recorder* b = Add(o, "b");
       Add(o, "c");
       w.Step();
       // Drops the creation lines and frame 1, so the expected journal covers the second frame
       // alone.
       w.journal.lines.clear();
       // Takes "b" out of the update pass and puts it back before its turn. It must be updated
       // exactly once, still between "a" and "c".
       a->onUpdate = [b](Recorder&) {
         b->SetEnabled(false);
         b->SetEnabled(true);
       };
       w.Step();
     },
     {"a.Update", "b.OnDisable", "b.OnEnable", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
      "c.LateUpdate", "frame 2"}},

    {"DestroyDuringUpdateIsDeferredToTheEndOfTheFrame",
     [](World& w) {
       Object* victim = w.scene.CreateRoot("V");
       Add(victim, "v");
       Object* o = w.scene.CreateRoot("A");
       // Created after the victim but ordered at -10, so its Update runs first and the destruction
       // is requested before "v" has had its turn.
       Recorder* a = Add<EarlyRecorder>(o, "a");
       a->onUpdate = [victim](Recorder&) {
         Destroy(victim);
         Note("destroy requested");
       };
       w.Step();
     },
     {"v.Awake", "v.OnEnable", "a.Awake", "a.OnEnable", "a.Start", "v.Start", "a.Update", "destroy requested",
      "v.Update", "a.LateUpdate", "v.LateUpdate", "v.OnDisable", "v.OnDestroy", "frame 1"}},

    {"DestroyingOwnObjectInAwakeIsImmediate",
     [](World& w) {
       Object* o = Dormant(w, "A");
       Recorder* a = Add(o, "a");
       // Unlike a request made during Update, this one is carried out within the activation. "a"
       // was never enabled, so it gets OnDestroy without OnDisable; "b" and "c" never awoke and
       // stay silent.
       a->onAwake = [](Recorder& self) { Destroy(self.object()); };
       Add(o, "b");
       Add(o->CreateChild("C"), "c");
       // The raw pointer is no longer valid after the activation; only the weak reference can tell
       // that the component has gone.
       Ref<Recorder> ref(a);
       o->SetActive(true);
       Note(ref ? "still there" : "gone");
       w.Step();
       Note(w.scene.Roots().empty() ? "no roots" : "roots left");
     },
     {"a.Awake", "a.OnDestroy", "gone", "frame 1", "no roots"}},

    {"DeactivatingOwnObjectInAwakeHoldsTheRestBack",
     [](World& w) {
       Object* o = Dormant(w, "A");
       Recorder* a = Add(o, "a");
       // Deactivating in the middle of the activation stops it there: no OnEnable for "a" and no
       // Awake for "b".
       a->onAwake = [](Recorder& self) { self.object()->SetActive(false); };
       Add(o, "b");
       o->SetActive(true);
       Note("activated");
       a->onAwake = nullptr;
       // The second activation picks up what is still owed: "a" has already awoken and only gets
       // OnEnable, while "b" gets both callbacks.
       o->SetActive(true);
     },
     {"a.Awake", "activated", "a.OnEnable", "b.Awake", "b.OnEnable"}},

    {"ComponentsAddedInOnDestroyDoNotUpsetTeardown",
     [](World& w) {
       Object* o = w.scene.CreateRoot("A");
       Recorder* a = Add(o, "a");
       // Grows both the child list and the component list while the teardown is working through
       // this object, so pointers or iterators kept into those lists could go stale. The newcomers
       // get no callbacks and disappear with the object.
       a->onDestroy = [](Recorder& self) {
         for (int i = 0; i < 8; ++i) self.object()->CreateChild("late");
         for (int i = 0; i < 8; ++i) Add(self.object(), "x");
       };
       Add(o, "b");
       Add(o->CreateChild("C"), "c");
       Destroy(o);
       w.Step();
       Note(w.scene.Roots().empty() ? "no roots" : "roots left");
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable", "a.Start", "b.Start", "c.Start",
      "a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "a.OnDisable",
      "b.OnDisable", "c.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy", "frame 1", "no roots"}},
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, JournalMatches) {
  // A fresh world for each case, so frame numbers start at 1 and nothing carries over from the
  // case before.
  World w;
  GetParam().run(w);
  EXPECT_EQ(w.journal.lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Core, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Execution order: lower first, ties in creation order, across objects and
// for Start, Update and LateUpdate alike; order is inherited from the base.
TEST(CoreExecutionOrder, LowerFirstTiesKeepCreationOrder) {
  World w;
  Object* a = w.scene.CreateRoot("A");
  Object* b = w.scene.CreateRoot("B");
  // Priorities and objects are mixed on purpose. "early1" on B precedes "early2" on A because it
  // was created first, although A is the earlier root.
  Add<LateRecorder>(a, "late1");
  Add(b, "mid1");
  Add<EarlyRecorder>(b, "early1");
  Add(a, "mid2");
  Add<EarlyRecorder>(a, "early2");
  Add<LateRecorder>(b, "late2");
  // Awake and OnEnable ran in creation order while the components were added; only the ordered
  // phases are compared.
  w.journal.lines.clear();
  w.Step();
  const Lines order = {"early1", "early2", "mid1", "mid2", "late1", "late2"};
  Lines expected;
  // The phase is the outer loop: all six Starts precede the first Update, and all six Updates
  // precede the first LateUpdate.
  for (const char* phase : {".Start", ".Update", ".LateUpdate"})
    for (auto& label : order) expected.push_back(label + phase);
  expected.push_back("frame 1");
  EXPECT_EQ(w.journal.lines, expected);
  EXPECT_EQ(a->GetComponent<EarlyRecorder>()->ExecutionOrder(), -10);
  EXPECT_EQ(a->GetComponent<LateRecorder>()->ExecutionOrder(), 10);
}

TEST(CoreExecutionOrder, ReenabledComponentKeepsItsPlace) {
  World w;
  Object* o = w.scene.CreateRoot("A");
  Recorder* first = Add(o, "first");
  Add(o, "second");
  w.Step();
  // A component that was simply appended again on enabling would now update after "second".
  first->SetEnabled(false);
  first->SetEnabled(true);
  w.journal.lines.clear();
  w.Step();
  EXPECT_EQ(w.journal.lines, (Lines{"first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate",
                                    "frame 2"}));
}

// Many components leaving and rejoining, inside and outside the update
// pass: every live one still updates once a frame, in order.
TEST(CoreExecutionOrder, ManyTogglesKeepOneUpdateEachInOrder) {
  World w;
  Object* o = w.scene.CreateRoot("A");
  std::vector<Recorder*> all;
  for (int i = 0; i < 300; ++i) all.push_back(Add(o, std::to_string(i)));
  auto updatesOfFrame = [&] {
    w.journal.lines.clear();
    w.engine.Step(core_test::kDt);
    Lines out;
    // The length check keeps the subtraction from wrapping on short lines. Comparing with the dot
    // included leaves out "12.LateUpdate", whose last seven characters are "eUpdate".
    for (auto& line : w.journal.lines)
      if (line.size() > 7 && line.compare(line.size() - 7, 7, ".Update") == 0) out.push_back(line);
    return out;
  };
  auto expectedOf = [&](const std::vector<int>& live) {
    Lines out;
    for (int i : live) out.push_back(std::to_string(i) + ".Update");
    return out;
  };
  // Lets the components start, so the toggles below act on ones already in the update pass.
  updatesOfFrame();
  for (int i = 0; i < 200; ++i) all[i]->SetEnabled(false);
  // Of the 200 just disabled, only the odd ones from 101 to 199 return, and in descending order. A
  // list that kept the order of rejoining would therefore come out reversed.
  for (int i = 199; i >= 100; i -= 2) all[i]->SetEnabled(true);
  // Only requested here: these ten still belong to the next frame, and their pointers in "all"
  // dangle once it has ended.
  for (int i = 250; i < 260; ++i) Destroy(all[i]);
  std::vector<int> live;
  // Fifty odd numbers from 101 to 199, then the hundred from 200 to 299, which makes 150 updates.
  for (int i = 101; i < 200; i += 2) live.push_back(i);
  for (int i = 200; i < 300; ++i) live.push_back(i);
  EXPECT_EQ(updatesOfFrame(), expectedOf(live)) << "destroyed ones update until the frame ends";

  // Integer division picks out 250 to 259, the ones destroyed at the end of the last frame.
  std::erase_if(live, [](int i) { return i / 10 == 25; });
  // Runs in the turn of 101, the first live component, so the ones it disables are still ahead in
  // the same pass. The check on 25 avoids the pointers that no longer point to anything.
  all[101]->onUpdate = [&](Recorder&) {
    for (int i = 103; i < 300; i += 2)
      if (i / 10 != 25) all[i]->SetEnabled(false);
  };
  Lines during = updatesOfFrame();
  // Leaves 101 and the even numbers from 200 to 298 without the five in the 250s: 46 updates.
  std::erase_if(live, [](int i) { return i != 101 && i % 2 == 1; });
  EXPECT_EQ(during, expectedOf(live)) << "disabled during the pass: skipped at once";
  all[101]->onUpdate = nullptr;
  // A further frame without the hook shows that the list is still right after the disabled ones
  // have been dropped from it.
  EXPECT_EQ(updatesOfFrame(), expectedOf(live));
}

// An engine made and dropped while another lives leaves the other's
// pending destruction to it.
TEST(CoreEngine, InnerEngineLeavesTheOuterOnesQueue) {
  World w;
  Object* o = w.scene.CreateRoot("A");
  Add(o, "a");
  // Leaves a destruction pending in the outer engine while the inner one is built and dropped.
  Destroy(o);
  { Engine inner; }
  EXPECT_EQ(w.scene.Roots().size(), 1u) << "still there until the outer frame ends";
  w.Step();
  EXPECT_TRUE(w.scene.Roots().empty());
}

// Weak references and ids.
TEST(CoreRefs, DestroyedTargetsReadAsMissing) {
  World w;
  Object* o = w.scene.CreateRoot("A");
  Recorder* r = Add(o, "a");
  Ref<Object> objectRef(o);
  Ref<Recorder> componentRef(r);
  Ref<Component> baseRef(componentRef);
  Ref<Recorder> empty;
  EXPECT_FALSE(empty);
  // Empty and dangling are different states: both read as false, but only a reference that once
  // had a target can dangle.
  EXPECT_FALSE(empty.Dangling());
  Destroy(o);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  EXPECT_TRUE(componentRef);
  w.Step();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_EQ(componentRef.get(), nullptr);
  EXPECT_TRUE(componentRef.Dangling());
  EXPECT_TRUE(objectRef == nullptr);
  // New objects may reuse the memory; the old handle must not see them.
  for (int i = 0; i < 64; ++i) Add(w.scene.CreateRoot("N"), "n");
  // After 64 new objects a freed address may well be in use again, so a check by address alone
  // could take a newcomer for the old target.
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
}

TEST(CoreRefs, IdsAreNeverReused) {
  World w;
  std::vector<uint64_t> seen;
  for (int round = 0; round < 4; ++round) {
    Object* o = w.scene.CreateRoot("A");
    seen.push_back(o->Id());
    seen.push_back(Add(o, "a")->Id());
    Destroy(o);
    w.Step();
  }
  // Checks more than uniqueness: objects and components draw from one rising sequence, so each of
  // the eight ids is greater than the one before it, across rounds as well.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

// Hierarchy queries the rest of the engine relies on.
TEST(CoreHierarchy, WalkFindAndComponentsInChildrenIncludeInactive) {
  World w;
  Object* root = w.scene.CreateRoot("Root");
  Object* a = root->CreateChild("A");
  Object* b = a->CreateChild("B");
  Object* c = root->CreateChild("C");
  // Only A's own flag is off, but B below it becomes inactive in the hierarchy, so "b" attached
  // there is the one the active-only queries leave out.
  a->SetActive(false);
  Add(root, "r");
  Add(b, "b");
  Add(c, "c");
  std::vector<std::string> names;
  // Visits a parent before its children and finishes one branch before the next, so B comes ahead
  // of C.
  root->Walk([&](Object& o) { names.push_back(o.name); });
  EXPECT_EQ(names, (Lines{"Root", "A", "B", "C"}));
  EXPECT_EQ(w.scene.Find("Root/A/B"), b);
  EXPECT_EQ(root->Find("A/B"), b);
  EXPECT_EQ(w.scene.Find("Root/Nope"), nullptr);
  EXPECT_EQ(b->Path(), "Root/A/B");
  std::vector<std::string> labels;
  for (Recorder* r : root->GetComponentsInChildren<Recorder>()) labels.push_back(r->label);
  EXPECT_EQ(labels, (Lines{"r", "b", "c"}));
  labels.clear();
  // Passing false leaves out the inactive ones. The defaults differ: GetComponentsInChildren
  // includes them unless told otherwise, FindObjectsOfType only when asked.
  for (Recorder* r : root->GetComponentsInChildren<Recorder>(false)) labels.push_back(r->label);
  EXPECT_EQ(labels, (Lines{"r", "c"}));
  EXPECT_EQ(FindObjectsOfType<Recorder>(w.engine, true).size(), 3u);
  EXPECT_EQ(FindObjectsOfType<Recorder>(w.engine).size(), 2u);
  // An index past the end or below zero gives null, so callers can probe without checking
  // ChildCount first.
  EXPECT_EQ(root->Child(5), nullptr);
  EXPECT_EQ(root->Child(-1), nullptr);
}

TEST(CoreHierarchy, ReparentingFollowsTheNewParentsActivity) {
  World w;
  Object* off = Dormant(w, "Off");
  Object* on = w.scene.CreateRoot("On");
  Object* child = on->CreateChild("Child");
  Add(child, "c");
  // Moving under an inactive parent disables the component through the hierarchy, while the
  // child's own flag stays on. That is why moving it out again re-enables it without a SetActive
  // call.
  child->SetParent(off);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  // A null parent makes it a root, and index 0 puts it ahead of the existing roots.
  child->SetParent(nullptr, 0);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(w.scene.Roots().front(), child);
  EXPECT_EQ(w.journal.lines, (Lines{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
  LogCapture log;
  // The argument is evaluated first, so "Below" is already a child of "On" when the move is tried.
  // Accepting it would close a loop in the tree; it is refused with an error and the parent stays
  // as it was.
  on->SetParent(on->CreateChild("Below"));
  EXPECT_EQ(on->Parent(), nullptr) << "an object cannot go under its own descendant";
  EXPECT_EQ(log.Messages(LogLevel::Error), (Lines{"Cannot parent an object under its own descendant"}));
}

}  // namespace
