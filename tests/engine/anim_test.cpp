/*
 * Checks animation from the asset text to the posed object. Clips, controllers and rigs are parsed
 * from JSON or built in place and hung on an Animator, the engine is stepped by fixed frames, and
 * the tests then read state names, blend shape weights, transforms or captured warnings. The
 * two-bone solver and the clip and rig readers are also called directly, without an engine. Small
 * world structs build the scenes that several tests share, a fresh one for each use, so that no
 * state carries over between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/animation_assets.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/anim/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/storage/resources.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace {

// A power of two is exact in binary, so frame times add up without rounding: 16 steps are exactly
// 0.25 s.
constexpr float kDt = 1.0f / 64;

float Dist(eng::Vec3 a, eng::Vec3 b) { return (a - b).Length(); }

// A dancer: a mesh whose "Hands_Clap" shape the clap clip moves, and a
// controller Idle -> Clapping on "clap", back when it goes off after a clip.
const char* kClip = R"({"length": 0.5, "loop": true, "curves": [
  {"path": "Corpo", "property": "blendShape.Hands_Clap", "keys": [[0, 0], [0.25, 100], [0.5, 0]]},
  {"path": "Corpo", "property": "localPosition.y", "keys": [[0, 1]]}]})";

std::shared_ptr<const eng::AnimatorController> Controller(float duration) {
  auto clip = eng::ReadAnimationClip(kClip, "clap.json");
  auto ctl = std::make_shared<eng::AnimatorController>();
  ctl->parameters = {{"clap", false}};
  eng::AnimatorLayer layer;
  layer.ikPass = true;
  // Transitions name states by their index in this list, so reordering it also means renumbering
  // the 0 and 1 below.
  layer.states = {{"Idle", nullptr, 1}, {"Clapping", clip, 1}};
  // The last number is the point in the clip that must be reached before the transition may start.
  // Coming back waits for 1.0, one full play; -1 on the way in sets no such wait, so Clapping
  // starts as soon as "clap" is true.
  layer.transitions = {{0, 1, {{"clap", true}}, duration, -1}, {1, 0, {{"clap", false}}, duration, 1.0f}};
  ctl->layers.push_back(layer);
  return ctl;
}

// Members initialise in the order they are declared: the engine first, then the scene and objects
// that live in it. Moving engine down would make the later initialisers use it before it exists.
// With the default duration of 0 a state change has no cross-fade.
struct AnimWorld {
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Anim");
  eng::Object* dancer = scene.CreateRoot("Ballerina");
  eng::Object* body = dancer->CreateChild("Corpo");
  eng::SkinnedMesh* mesh = body->AddComponent<eng::SkinnedMesh>();
  eng::Animator* animator = nullptr;
  explicit AnimWorld(float duration = 0) {
    auto m = std::make_shared<eng::Mesh>();
    m->blendShapes = {"Hands_Clap"};
    mesh->SetSharedMesh(m);
    animator = dancer->AddComponent<eng::Animator>();
    animator->controller = Controller(duration);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }
};

}  // namespace

// Follows one round trip. The way in takes a 16-frame fade; the way back must first sit out the
// rest of the 0.5 s clip and then fade again.
TEST(Animator, BoolParametersDriveTheStateMachineAndItsClips) {
  AnimWorld w(0.25f);
  w.Step();
  EXPECT_EQ(w.animator->CurrentStateName(0), "Idle");
  EXPECT_FALSE(w.animator->IsInTransition(0));
  w.animator->SetBool("clap", true);
  w.Step();
  EXPECT_TRUE(w.animator->IsInTransition(0));
  EXPECT_EQ(w.animator->NextStateName(0), "Clapping");
  w.Step(16);  // the 0.25 s cross-fade is over
  EXPECT_EQ(w.animator->CurrentStateName(0), "Clapping");
  EXPECT_FALSE(w.animator->IsInTransition(0));
  // The curve for y has a single key, so its value stays 1 wherever the clip stands.
  EXPECT_FLOAT_EQ(w.body->transform.localPosition().y, 1);
  w.animator->SetBool("clap", false);
  w.Step();
  EXPECT_EQ(w.animator->CurrentStateName(0), "Clapping");  // held until the clip has played out
  // About a quarter second of the clip is left when "clap" goes false, roughly 16 frames, and the
  // fade back takes 16 more. 40 frames cover both with some to spare.
  w.Step(40);
  EXPECT_EQ(w.animator->CurrentStateName(0), "Idle");
  EXPECT_EQ(w.animator->CurrentStateName(3), "");  // no such layer
}

TEST(Animator, PlaybackSpeedScalesTheClipAndUnknownParametersWarn) {
  AnimWorld normal, fast;
  fast.animator->SetSpeed(2);
  for (auto* w : {&normal, &fast}) {
    w->animator->SetBool("clap", true);
    w->Step(8);  // 1/8 s
  }
  // The first frame enters the state; seven more advance its clip (key 100 at 0.25 s).
  EXPECT_FLOAT_EQ(normal.mesh->WeightOf("Hands_Clap"), 100 * (7 / 64.0f) / 0.25f);
  EXPECT_FLOAT_EQ(fast.mesh->WeightOf("Hands_Clap"), 100 * (14 / 64.0f) / 0.25f);
  // The capture has to exist before the calls that warn. The same unknown name is set twice and
  // must be reported once.
  eng::LogCapture log;
  normal.animator->SetBool("applauso", true);
  normal.animator->SetBool("applauso", true);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[Animator] Parametro sconosciuto: \"applauso\"."});
}

// Calls the solver on a straight arm along x with two bones of length 1, so anything up to 2 from
// the root can be reached. The arguments after the target are its weight, the hint and the hint's
// weight.
TEST(TwoBoneSolver, ReachesOutOfReachAndFollowsTheHint) {
  const eng::Vec3 root{0, 0, 0}, mid{1, 0, 0}, end{2, 0, 0};
  // Reachable: the end lands on the target, both bones keep their length.
  for (eng::Vec3 target : {eng::Vec3{1, 1, 0}, eng::Vec3{0.5f, -1.2f, 0.3f}, eng::Vec3{1.9f, 0, 0}}) {
    const auto s = eng::SolveTwoBone(root, mid, end, target, 1, {0, 0, 1}, 1);
    EXPECT_TRUE(s.reached);
    EXPECT_LT(Dist(s.end, target), 1e-4f);
    EXPECT_NEAR(Dist(s.mid, root), 1, 1e-4f);
    EXPECT_NEAR(Dist(s.end, s.mid), 1, 1e-4f);
  }
  // Out of reach: straight towards the target.
  const auto far = eng::SolveTwoBone(root, mid, end, {0, 5, 0}, 1, {0, 0, 1}, 1);
  EXPECT_FALSE(far.reached);
  EXPECT_LT(Dist(far.end, {0, 2, 0}), 1e-3f);
  EXPECT_LT(Dist(far.mid, {0, 1, 0}), 1e-3f);
  // The hint chooses the side the elbow bends to.
  const auto front = eng::SolveTwoBone(root, mid, end, {1, 0, 0}, 1, {0.5f, 0, 1}, 1);
  const auto back = eng::SolveTwoBone(root, mid, end, {1, 0, 0}, 1, {0.5f, 0, -1}, 1);
  EXPECT_GT(front.mid.z, 0.5f);
  EXPECT_LT(back.mid.z, -0.5f);
  // Weight 0 leaves the pose.
  const auto none = eng::SolveTwoBone(root, mid, end, {0, 1, 0}, 0, {}, 0);
  EXPECT_LT(Dist(none.end, end), 1e-4f);
}

// The arm rests along x with the hand at {2, 0, 0}. The single state has no clip, so IK alone
// moves the bones and any leftover of its rotations would show.
TEST(Animator, PosesHumanoidArmsOnTopOfTheAnimatedPose) {
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Arm");
  eng::Object* ch = scene.CreateRoot("Presentatore");
  eng::Object* upper = ch->CreateChild("Spalla");
  eng::Object* lower = upper->CreateChild("Gomito");
  eng::Object* hand = lower->CreateChild("Mano");
  lower->transform.SetLocalPosition({1, 0, 0});
  hand->transform.SetLocalPosition({1, 0, 0});
  auto rig = eng::ReadRig(R"({"humanoid": {"LeftUpperArm": "Spalla", "LeftLowerArm": "Spalla/Gomito",
                                          "LeftHand": "Spalla/Gomito/Mano"}})", "rig_prova.json");
  auto* a = ch->AddComponent<eng::Animator>();
  a->rig = rig;
  auto ctl = std::make_shared<eng::AnimatorController>();
  eng::AnimatorLayer layer;
  layer.ikPass = true;
  layer.states = {{"Idle", nullptr, 1}};
  ctl->layers.push_back(layer);
  a->controller = ctl;
  // The goal and its weight are set once and must hold through the three frames. The target is
  // about 1.41 from the shoulder, within the arm's length of 2.
  a->SetIKPosition(eng::IKGoal::LeftHand, {1, 1, 0});
  a->SetIKPositionWeight(eng::IKGoal::LeftHand, 1);
  for (int i = 0; i < 3; ++i) {
    engine.Step(kDt);
    EXPECT_LT(Dist(hand->transform.position(), {1, 1, 0}), 1e-3f) << "frame " << i;
  }
  a->SetIKPositionWeight(eng::IKGoal::LeftHand, 0);
  engine.Step(kDt);  // back to the pose the animation left
  EXPECT_LT(Dist(hand->transform.position(), {2, 0, 0}), 1e-4f);
}

// The cameras start with equal priority, so b wins by having been activated last. Switching a's
// object off and on makes a the latest; raising b's priority outranks that without any new
// activation. Disabling the component takes a camera off air just as deactivating its object does.
TEST(VirtualCamera, OneOnAirByPriorityThenLastActivated) {
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Cams");
  auto* a = scene.CreateRoot("A")->AddComponent<eng::VirtualCamera>();
  auto* b = scene.CreateRoot("B")->AddComponent<eng::VirtualCamera>();
  EXPECT_EQ(eng::VirtualCamera::OnAir(engine), b);
  a->object()->SetActive(false);
  a->object()->SetActive(true);
  EXPECT_EQ(eng::VirtualCamera::OnAir(engine), a);
  b->priority = 20;
  EXPECT_EQ(eng::VirtualCamera::OnAir(engine), b);
  b->object()->SetActive(false);
  EXPECT_EQ(eng::VirtualCamera::OnAir(engine), a);
  a->SetEnabled(false);
  EXPECT_EQ(eng::VirtualCamera::OnAir(engine), nullptr);
}

TEST(AnimationAssets, BrokenFilesNameTheFileAndThePlace) {
  // Each row pairs a text with the start of the message it must cause: the file's name, then the
  // path to the offending value with indexes counted from 0.
  const struct {
    const char* text;
    const char* message;
  } clips[] = {
      {"{", "c.json: "},
      {R"({"length": 0})", "c.json: length: a clip's length must be above 0"},
      {R"({"curves": [{"property": "scale.x", "keys": [[0, 1]]}]})", "c.json: curves[0].property: unknown property 'scale.x'"},
      {R"({"curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})", "c.json: curves[0].property: unknown axis in 'localPosition.w'"},
      {R"({"curves": [{"property": "blendShape.A", "keys": [[1, 1], [0, 2]]}]})", "c.json: curves[0].keys[1]: key times must ascend"},
      {R"({"curves": [{"property": "blendShape.A", "keys": [[0, "x"]]}]})", "c.json: curves[0].keys[0][1]: expected a number, found a text"},
      {R"({"curves": [{"property": "blendShape.A"}]})", "c.json: curves[0].keys: missing"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "c.json: nesting deeper than 32"},
  };
  for (auto& c : clips) {
    try {
      eng::ReadAnimationClip(c.text, "c.json");
      // Reached when nothing was thrown: a reader that accepts the broken text fails the row.
      ADD_FAILURE() << c.text;
    } catch (const eng::AssetError& e) {
      // Only as many characters as the row gives are compared. For the unclosed brace that is just
      // "c.json: ", which leaves the wording of the syntax error open.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message) << c.text;
    }
  }
  const struct {
    const char* text;
    const char* message;
  } controllers[] = {
      {R"({})", "k.json: layers: missing"},
      {R"({"layers": [{"states": []}]})", "k.json: layers[0].states: a layer needs at least one state"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "k.json: layers[0].states[1].name: state names must be unique and not empty"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]}]})", "k.json: layers[0].transitions[0].to: no state 'B'"},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "when": {"x": true}}]}]})", "k.json: layers[0].transitions[0].when.x: no parameter 'x'"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "no_such_clip"}]}]})", "k.json: layers[0].states[0].clip: animation clip 'no_such_clip' not found"},
      {R"({"parameters": {"clap": 1}, "layers": []})", "k.json: parameters.clap: expected a bool, found an integer"},
  };
  // The controller reader looks up the clips that states name, so it needs an engine's resources.
  // One engine serves all rows because they only read from it.
  eng::Engine engine;
  for (auto& c : controllers) {
    try {
      eng::ReadAnimatorController(eng::Resources::Of(engine), c.text, "k.json");
      ADD_FAILURE() << c.text;
    } catch (const eng::AssetError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
  const struct {
    const char* text;
    const char* message;
  } rigs[] = {
      {R"({"meshes": [{"blendShapes": []}]})", "r.json: meshes[0].name: expected a mesh name"},
      {R"({"meshes": [{"name": "F", "blendShapes": [1]}]})", "r.json: meshes[0].blendShapes[0]: expected a text, found an integer"},
      {R"({"meshes": [{"name": "F"}, {"name": "F"}]})", "r.json: meshes[1].name: mesh 'F' named twice"},
      {R"({"humanoid": {"Tail": "x"}})", "r.json: humanoid.Tail: unknown bone"},
  };
  for (auto& c : rigs) {
    try {
      eng::ReadRig(c.text, "r.json");
      ADD_FAILURE() << c.text;
    } catch (const eng::AssetError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

namespace {

// A shoulder, elbow and hand under a presenter, the rig naming them by path.
struct ArmWorld {
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Arm");
  eng::Object* ch = scene.CreateRoot("Presentatore");
  eng::Object* upper = ch->CreateChild("Spalla");
  eng::Object* lower = upper->CreateChild("Gomito");
  eng::Object* hand = lower->CreateChild("Mano");
  eng::Animator* a = ch->AddComponent<eng::Animator>();
  ArmWorld() {
    // The elbow's path has a doubled and a trailing slash. Bone lookup has to resolve such a path
    // the way Object::Find does, since the hierarchy test below compares the two.
    a->rig = eng::ReadRig(R"({"humanoid": {"LeftUpperArm": "Spalla", "LeftLowerArm": "Spalla//Gomito/",
                                          "LeftHand": "Spalla/Gomito/Mano"}})", "rig_prova.json");
  }
};

// Counts calls and ignores the argument. With a single layer whose ikPass is on, the count equals
// the number of frames in which the listener was reached.
struct CountingListener : eng::Component, eng::IKPassListener {
  int passes = 0;
  void OnIKPass(int) override { ++passes; }
};

}  // namespace

// A rig's bone path that names nothing is said once, when the rig is bound,
// naming the file and the bone; the bones that are there work.
TEST(Animator, BonePathsThatNameNothingAreToldOnceWhenTheRigIsBound) {
  ArmWorld w;
  // Replaces the rig before anything has looked up a bone, so only this one gets bound.
  // "Spalla/Mano" leaves out the elbow between shoulder and hand and therefore finds nothing.
  w.a->rig = eng::ReadRig(R"({"humanoid": {"Head": "Testa", "LeftUpperArm": "Spalla", "LeftHand": "Spalla/Mano"}})",
                          "rig_prova.json");
  eng::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    // The first lookup comes before the first step, so asking for a bone must itself bind the rig.
    // Head is not asked for at all, yet its missing object is reported too.
    EXPECT_EQ(w.a->GetBoneTransform(eng::HumanBone::LeftUpperArm), w.upper);
    EXPECT_EQ(w.a->GetBoneTransform(eng::HumanBone::LeftHand), nullptr);
    w.engine.Step(1.0f / 60);
  }
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                "[Animator] rig_prova.json: humanoid.Head: nessun oggetto \"Testa\" sotto \"Presentatore\".",
                                "[Animator] rig_prova.json: humanoid.LeftHand: nessun oggetto \"Spalla/Mano\" sotto "
                                "\"Presentatore\".",
                            }));
}

// Every case looks the bones up once, changes the hierarchy, and expects what
// a fresh walk down the paths finds.
TEST(Animator, BonesAreFoundAgainWhenTheHierarchyOrTheRigChanges) {
  const struct {
    const char* change;
    std::function<void(ArmWorld&)> apply;
  } cases[] = {
      {"nothing", [](ArmWorld&) {}},
      {"elbow renamed", [](ArmWorld& w) { w.lower->name = "Polso"; }},
      {"another object takes the elbow's name",
       [](ArmWorld& w) {
         // The old elbow gives up its name first, so the path now leads to the new, childless
         // object. The hand is still under the old one, and its path must find nothing.
         w.lower->name = "Vecchio";
         w.upper->CreateChild("Gomito");
       }},
      {"hand moved to the shoulder", [](ArmWorld& w) { w.hand->SetParent(w.upper); }},
      {"shoulder moved under another root", [](ArmWorld& w) { w.upper->SetParent(w.scene.CreateRoot("Altro")); }},
      {"hand destroyed", [](ArmWorld& w) { eng::Destroy(w.hand); }},
      {"rig replaced",
       [](ArmWorld& w) {
         w.a->rig = eng::ReadRig(R"({"humanoid": {"LeftUpperArm": "Spalla/Gomito", "LeftHand": "Spalla"}})", "r2.json");
       }},
      {"rig without a humanoid map", [](ArmWorld& w) { w.a->rig = eng::ReadRig(R"({"meshes": []})", "r3.json"); }},
  };
  const eng::HumanBone bones[] = {eng::HumanBone::LeftUpperArm, eng::HumanBone::LeftLowerArm,
                                  eng::HumanBone::LeftHand, eng::HumanBone::RightHand};
  for (const auto& c : cases) {
    ArmWorld w;
    // Looks up the bones before the change, so that a result kept from the old hierarchy would
    // show up as a wrong answer afterwards.
    for (auto b : bones) w.a->GetBoneTransform(b);
    c.apply(w);
    for (auto b : bones) {
      const std::string& path = w.a->rig->humanoid[static_cast<size_t>(b)];
      // The expectation is worked out by a fresh search from the animator's object. RightHand is
      // in none of the rigs, so its path is empty and null is expected; a rig without a humanoid
      // map expects null for each bone.
      eng::Object* expected = w.a->IsHuman() && !path.empty() ? w.ch->Find(path) : nullptr;
      EXPECT_EQ(w.a->GetBoneTransform(b), expected) << c.change << ": " << eng::HumanBoneName(b);
    }
  }
}

// The controller has one IK layer, so each step adds one pass to a listener that is enabled. The
// first listener sees two steps, the second only the one after it was added.
TEST(Animator, IKPassReachesListenersAddedAndNotThoseDestroyed) {
  ArmWorld w;
  auto ctl = std::make_shared<eng::AnimatorController>();
  eng::AnimatorLayer layer;
  layer.ikPass = true;
  layer.states = {{"Idle", nullptr, 1}};
  ctl->layers.push_back(layer);
  w.a->controller = ctl;
  auto* first = w.ch->AddComponent<CountingListener>();
  w.engine.Step(kDt);
  auto* second = w.ch->AddComponent<CountingListener>();
  w.engine.Step(kDt);
  EXPECT_EQ(first->passes, 2);
  EXPECT_EQ(second->passes, 1);
  second->SetEnabled(false);
  w.engine.Step(kDt);
  EXPECT_EQ(second->passes, 1) << "disabled";
  // The object stays until the coming step ends, so first must not be read after that step.
  eng::Destroy(first);
  w.engine.Step(kDt);  // gone at the end of this frame
  auto* third = w.ch->AddComponent<CountingListener>();
  w.engine.Step(kDt);
  EXPECT_EQ(third->passes, 1);
  // Still 1 from its one enabled frame: neither the removal of first nor the arrival of third
  // brings a disabled listener back.
  EXPECT_EQ(second->passes, 1);
}

// Two layers turning one bone: the first sets x and y, the second y again
// and z; each axis holds what its last writer gave it, and the rotation is
// the one those three angles make.
TEST(Animator, LayersTurningOneBoneLeaveEachAxisToItsLastWriter) {
  eng::Engine engine;
  eng::Scene& scene = engine.scenes().CreateScene("Angles");
  eng::Object* ch = scene.CreateRoot("Presentatore");
  eng::Object* head = ch->CreateChild("Testa");
  // Starts z at 5, a value neither clip contains, so a z left unwritten would be noticed.
  head->transform.SetLocalEulerAngles({0, 0, 5});
  auto ctl = std::make_shared<eng::AnimatorController>();
  // Makes a layer with one state that plays the given clip, so both layers run from the first
  // frame without parameters or transitions.
  const auto layer = [](const char* clip) {
    eng::AnimatorLayer l;
    l.states = {{"Idle", eng::ReadAnimationClip(clip, "angles.json"), 1}};
    return l;
  };
  ctl->layers.push_back(layer(R"({"length": 1, "loop": true, "curves": [
    {"path": "Testa", "property": "localEulerAngles.x", "keys": [[0, 10], [1, 30]]},
    {"path": "Testa", "property": "localEulerAngles.y", "keys": [[0, 40]]}]})"));
  ctl->layers.push_back(layer(R"({"length": 1, "loop": true, "curves": [
    {"path": "Testa", "property": "localEulerAngles.y", "keys": [[0, -20]]},
    {"path": "Testa", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 64]]}]})"));
  auto* a = ch->AddComponent<eng::Animator>();
  a->controller = ctl;
  for (int i = 0; i < 16; ++i) engine.Step(kDt);
  // The time is read back instead of being worked out from the 16 steps, so the check does not
  // depend on whether the entering frame counts. Both clips are 1 s long, so layer 0's time also
  // fits layer 1's z. At t = 0.25, x would be 15 and z 16.
  const float t = a->NormalizedTime(0);
  const eng::Vec3 e = head->transform.localEulerAngles();
  EXPECT_NEAR(e.x, 10 + 20 * t, 1e-3f);
  // The first layer writes 40 and the second -20; the later write replaces the earlier one and is
  // not added to it.
  EXPECT_FLOAT_EQ(e.y, -20);
  EXPECT_NEAR(e.z, 64 * t, 1e-3f);
  // Compared exactly: the rotation must come from the three final angles in one conversion, not
  // from turning the bone once per layer.
  EXPECT_EQ(head->transform.localRotation(), eng::Quat::Euler(e));
}

namespace {

// Overlays that note their give-backs; the two types differ in execution order.
std::vector<std::string> gaveBack;
// Joins the animation system when enabled and leaves it when disabled, so switching one off and on
// puts it at the end of the joining order. GiveBackWrites notes the tag in the shared list before
// it runs `then`, so the note is there whatever the callback does to other probes.
struct OverlayProbe : eng::Component, eng::AnimationOverlay {
  std::string tag;
  std::function<void()> then;
  void GiveBackWrites() override {
    gaveBack.push_back(tag);
    if (then) then();
  }
  void OnEnable() override { eng::AnimationSystem::Of(engine()).AddOverlay(*this, *this); }
  void OnDisable() override { eng::AnimationSystem::Of(engine()).RemoveOverlay(*this); }
};
struct EarlyOverlayProbe : OverlayProbe {};
struct LateOverlayProbe : OverlayProbe {};
// These orders place the early type below and the late type above a plain OverlayProbe, which sets
// none of its own.
QS_COMPONENT(EarlyOverlayProbe, "TestEarlyOverlayProbe") { t.Order(-5); }
QS_COMPONENT(LateOverlayProbe, "TestLateOverlayProbe") { t.Order(10); }

template <class T>
T* Probe(eng::Object* o, const char* tag) {
  auto* p = o->AddComponent<T>();
  // The tag is set after the component has been added, so OnEnable cannot rely on it;
  // GiveBackWrites reads it later, during a step.
  p->tag = tag;
  return p;
}

}  // namespace

// Give-backs run the last writer first: higher execution order first, and
// among equals the one that joined last; one that rejoins counts as joined
// last. A give-back may disable or destroy another: that one still gives
// back in the same pass, and is gone from the next.
TEST(AnimationSystem, GivesBackTheLastWriterFirstAndSurvivesChangesDuringThePass) {
  eng::Engine engine;
  eng::Object* o = engine.scenes().CreateScene("Overlays").CreateRoot("Volto");
  auto* early = Probe<EarlyOverlayProbe>(o, "early");
  auto* a = Probe<LateOverlayProbe>(o, "a");
  auto* b = Probe<LateOverlayProbe>(o, "b");
  Probe<OverlayProbe>(o, "plain");
  // Runs one frame and returns a copy of the notes, so clearing the list for the next pass leaves
  // earlier results alone.
  const auto pass = [&] {
    gaveBack.clear();
    engine.Step(kDt);
    return gaveBack;
  };
  using Names = std::vector<std::string>;
  // b and a share the highest order and b joined later, so b leads; plain comes next and early,
  // with the lowest order, is last.
  EXPECT_EQ(pass(), (Names{"b", "a", "plain", "early"}));
  EXPECT_EQ(pass(), (Names{"b", "a", "plain", "early"})) << "the same the next frame";
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(pass(), (Names{"a", "b", "plain", "early"})) << "a rejoined";
  // b's turn is second and early's is last, so early is disabled while still waiting for its turn.
  // It must be noted in this pass and be missing from the next.
  b->then = [&] { early->SetEnabled(false); };
  EXPECT_EQ(pass(), (Names{"a", "b", "plain", "early"})) << "disabled during the pass";
  EXPECT_EQ(pass(), (Names{"a", "b", "plain"}));
  // The two destroy each other: a runs first and destroys b, which must still get its turn and
  // then destroys a. Both are gone after the frame, so the next pass notes plain alone.
  b->then = [&] { eng::Destroy(a); };
  a->then = [&] { eng::Destroy(b); };
  EXPECT_EQ(pass(), (Names{"a", "b", "plain"})) << "destroyed during the pass: there until the frame ends";
  EXPECT_EQ(pass(), (Names{"plain"}));
}
