/*
 * Runs the clapping dancers and the camera cutter in a simulated world of 64 frames a second. Both
 * fixtures seed the random generator and keep their root object inactive until it is configured,
 * so a test sets fields first and then activates the object to start the behaviour. The dancer
 * tests follow the "clap" parameter, the animator state and the playback speed. The camera tests
 * follow the current index and the number of active camera objects, which have to agree.
 */
#include <gtest/gtest.h>

#include "characters/ballerini_camera_controller.h"
#include "characters/ballerini_controller.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "face_test_support.h"

using namespace face_test;
using characters::BalleriniCameraController;
using characters::BalleriniController;

namespace {

// Idle -> Clapping while "clap" is on; back once it is off.
std::shared_ptr<const eng::AnimatorController> ClapController() {
  auto ctl = std::make_shared<eng::AnimatorController>();
  ctl->parameters = {{"clap", false}};
  eng::AnimatorLayer layer;
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->length = 0.5f;
  // Transitions name the states by their place in this list, 0 for Idle and 1 for Clapping, so a
  // new order here means new numbers below.
  layer.states = {{"Idle", nullptr, 1}, {"Clapping", clip, 1}};
  layer.transitions = {{0, 1, {{"clap", true}}, 0, -1}, {1, 0, {{"clap", false}}, 0, 1.0f}};
  ctl->layers.push_back(layer);
  return ctl;
}

struct DanceWorld : World {
  eng::Object* troupe = scene.CreateRoot("Ballerini");
  std::vector<eng::Animator*> dancers;
  BalleriniController* clap = nullptr;
  explicit DanceWorld(bool loop, int count = 4) {
    // A fixed seed repeats the same delays and speeds in each run, which the check against
    // lockstep relies on.
    eng::Random::Seed(11);
    troupe->SetActive(false);  // configure before it wakes
    for (int i = 0; i < count; ++i) {
      auto* a = troupe->CreateChild("Ballerina" + std::to_string(i))->AddComponent<eng::Animator>();
      a->controller = ClapController();
      dancers.push_back(a);
    }
    clap = troupe->AddComponent<BalleriniController>();
    clap->loop = loop;
  }
  void Start() { troupe->SetActive(true); }
};

}  // namespace

TEST(BalleriniController, EachDancerStartsAfterItsOwnDelayAtItsOwnSpeed) {
  DanceWorld w(true);
  w.Start();
  EXPECT_EQ(w.clap->animators.size(), 4u);  // found below the object
  // -1 marks a dancer that has not started; the loop then stores only the first frame in which
  // "clap" is seen on.
  std::vector<int> startFrame(4, -1);
  for (int f = 1; f <= 64; ++f) {
    w.Step();
    for (size_t i = 0; i < 4; ++i)
      if (startFrame[i] < 0 && w.dancers[i]->GetBool("clap")) startFrame[i] = f;
  }
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_GE(startFrame[i], 1) << i;
    // 0.6 s × 64 is 38.4, so a delay ends by frame 39, and one more frame is allowed.
    EXPECT_LE(startFrame[i], 40) << i;  // within 0.6 s (and a frame)
    EXPECT_GE(w.dancers[i]->Speed(), 0.85f);
    EXPECT_LE(w.dancers[i]->Speed(), 1.2f);
    EXPECT_EQ(w.dancers[i]->CurrentStateName(0), "Clapping");
  }
  // Compares each start with the one before it, so the ranges are equal only if all four dancers
  // began in the same frame.
  EXPECT_FALSE(std::equal(startFrame.begin() + 1, startFrame.end(), startFrame.begin()));  // not in lockstep
  // Speeds are redrawn every 2 to 4 s.
  const float before = w.dancers[0]->Speed();
  // Five seconds outlast the longest pause of 4 s, so at least one redraw falls inside.
  w.Step(64 * 5);
  EXPECT_NE(w.dancers[0]->Speed(), before);
  w.clap->StopClap();
  for (auto* d : w.dancers) {
    EXPECT_FALSE(d->GetBool("clap"));
    EXPECT_EQ(d->Speed(), 1);
  }
}

TEST(BalleriniController, NoSpeedChangesWhenTheIntervalIsZero) {
  DanceWorld w(true, 1);
  w.clap->speedChangeInterval = {0, 0};
  w.Start();
  // One second covers the longest start delay, so the speed read next is the one drawn at the
  // start.
  w.Step(64);
  const float drawn = w.dancers[0]->Speed();
  w.Step(64 * 6);
  EXPECT_EQ(w.dancers[0]->Speed(), drawn);
}

TEST(BalleriniController, OneClapPlaysOutOrGivesUpAfterASecond) {
  DanceWorld w(false, 1);
  w.Start();
  bool clapped = false;
  // The state is watched in every frame because the clap is over by the end: after 3 s only Idle
  // is left to see.
  for (int f = 0; f < 64 * 3; ++f) {
    w.Step();
    clapped = clapped || w.dancers[0]->CurrentStateName(0) == "Clapping";
  }
  EXPECT_TRUE(clapped);
  EXPECT_EQ(w.dancers[0]->CurrentStateName(0), "Idle");
  EXPECT_EQ(w.dancers[0]->Speed(), 1);

  DanceWorld never(false, 1);
  never.clap->clapState = "Applauso";  // read on creation: no effect now
  never.Start();
  never.clap->StopClap();
  never.clap->layer = 5;  // a layer the controller lacks: never in the clap state
  never.clap->StartClap();
  never.Step(40);  // within the start delay and the 1 s budget
  // 40 + 64 frames make 1.625 s, just past the longest delay of 0.6 s plus the budget of 1 s.
  never.Step(64);
  EXPECT_FALSE(never.dancers[0]->GetBool("clap"));
  EXPECT_EQ(never.dancers[0]->Speed(), 1);
}

TEST(BalleriniController, ARoutineWhoseDancerIsDestroyedEnds) {
  DanceWorld w(false, 2);
  w.Start();
  eng::Destroy(w.dancers[0]->object());
  w.Step(64 * 3);  // no crash, and the other dancer claps and rests
  EXPECT_EQ(w.dancers[1]->Speed(), 1);
  // Starting again with one dancer gone must work too; getting through the steps without a crash
  // is the check.
  w.clap->StartClap();
  w.Step(64 * 3);
}

TEST(BalleriniController, StopClapOnADisabledDancerOnlyResetsItsSpeed) {
  DanceWorld w(true, 1);
  w.Start();
  w.Step(64);
  ASSERT_TRUE(w.dancers[0]->GetBool("clap"));
  w.dancers[0]->SetEnabled(false);
  w.clap->StopClap();
  EXPECT_EQ(w.dancers[0]->Speed(), 1);
  EXPECT_TRUE(w.dancers[0]->GetBool("clap"));
}

namespace {
struct CamWorld : World {
  eng::Object* rig = scene.CreateRoot("Regia");
  BalleriniCameraController* cut = nullptr;
  std::vector<eng::VirtualCamera*> cams;
  explicit CamWorld(int n) {
    eng::Random::Seed(3);
    rig->SetActive(false);
    cut = rig->AddComponent<BalleriniCameraController>();
    for (int i = 0; i < n; ++i) {
      auto* c = scene.CreateRoot("Camera" + std::to_string(i))->AddComponent<eng::VirtualCamera>();
      cams.push_back(c);
      // Cameras enter the controller's list in the same order as cams, so Corrente() can index
      // both.
      cut->camere.push_back(eng::Ref<eng::VirtualCamera>(c));
    }
  }
  int OnAirCount() const {
    int n = 0;
    // Null entries are skipped: a test that destroys a camera clears its pointer here first.
    for (auto* c : cams)
      if (c && c->object()->ActiveSelf()) ++n;
    return n;
  }
};
}  // namespace

TEST(BalleriniCameraController, CutsAlternateAndHoldBetweenTheBounds) {
  CamWorld two(2);
  two.rig->SetActive(true);
  int last = two.cut->Corrente();
  int cuts = 0;
  for (int f = 0; f < 64 * 30; ++f) {
    two.Step();
    if (two.cut->Corrente() != last) {
      ++cuts;
      last = two.cut->Corrente();
    }
    // Checked in every frame, so a cut may not leave even one frame with no camera or with two.
    ASSERT_EQ(two.OnAirCount(), 1);
    ASSERT_EQ(eng::VirtualCamera::OnAir(two.engine), two.cams[static_cast<size_t>(last)]);
  }
  EXPECT_GE(cuts, 30 / 5);  // holds of 2 to 5 s, strictly alternating
  // Holds of 5 s give 6 cuts in 30 s and holds of 2 s give 15; the upper bound leaves room for one
  // more.
  EXPECT_LE(cuts, 30 / 2 + 1);
  two.rig->SetActive(false);
  // The cameras are roots of their own, not children of the rig, so the controller itself has to
  // switch them off.
  EXPECT_EQ(two.OnAirCount(), 0);
  EXPECT_EQ(two.cut->Corrente(), -1);

  CamWorld one(1);
  one.rig->SetActive(true);
  one.Step(64 * 12);
  EXPECT_EQ(one.cut->Corrente(), 0);
  EXPECT_EQ(one.OnAirCount(), 1);
}

TEST(BalleriniCameraController, MissingCamerasAreNeverCutTo) {
  CamWorld w(4);
  eng::Destroy(w.cams[1]->object());
  eng::Destroy(w.cams[3]->object());
  w.Step();
  // Only the test's pointers are cleared. The controller's list keeps its four places, so 0 and 2
  // remain the valid indices.
  w.cams[1] = w.cams[3] = nullptr;
  w.rig->SetActive(true);
  for (int i = 0; i < 50; ++i) {
    w.cut->Cambia();
    EXPECT_TRUE(w.cut->Corrente() == 0 || w.cut->Corrente() == 2) << w.cut->Corrente();
    EXPECT_EQ(w.OnAirCount(), 1);
  }

  eng::LogCapture log;
  CamWorld none(0);
  none.rig->SetActive(true);
  none.Step(10);
  // Ten steps yield a single warning, not one for each frame.
  EXPECT_EQ(log.Warnings(),
            std::vector<std::string>{"[BalleriniCameraController] Nessuna camera da usare: riempi la lista Camere."});
}
