/*
 * Steps a small world frame by frame and checks how the arm component fades its hold on the hands
 * in and out. A blend per arm moves with time, and the component turns it into goal and hint
 * weights on the animator, which the tests read back. Eight steps make a full fade, so four stand
 * for half.
 */
#include <gtest/gtest.h>

#include "characters/arm_ik.h"
#include "face_test_support.h"

using namespace face_test;
using characters::ArmIK;
using eng::IKGoal;
using eng::IKHint;

namespace {
// Both arms have a target but only the left has an elbow hint, so the right shows what happens
// without one.
struct ArmWorld : World {
  eng::Object* ch = scene.CreateRoot("Concorrente");
  eng::Object* leftTarget = scene.CreateRoot("Microfono");
  eng::Object* rightTarget = scene.CreateRoot("Leggio");
  eng::Object* hint = scene.CreateRoot("Gomito");
  eng::Animator* animator = nullptr;
  ArmIK* ik = nullptr;
  explicit ArmWorld(bool ikPass = true) {
    leftTarget->transform.SetPosition({0.3f, 1.2f, 0.4f});
    auto ctl = std::make_shared<eng::AnimatorController>();
    eng::AnimatorLayer layer;
    layer.ikPass = ikPass;
    layer.states = {{"Idle", nullptr, 1}};
    ctl->layers.push_back(layer);
    animator = ch->AddComponent<eng::Animator>();
    animator->controller = ctl;
    ik = ch->AddComponent<ArmIK>();
    ik->leftArm.handTarget = eng::Ref<eng::Object>(leftTarget);
    ik->leftArm.elbowHint = eng::Ref<eng::Object>(hint);
    ik->rightArm.handTarget = eng::Ref<eng::Object>(rightTarget);
  }
  float LeftWeight() const { return animator->GetIKPositionWeight(IKGoal::LeftHand); }
};
}  // namespace

TEST(ArmIK, ArmsFadeInOverAnEighthOfASecondAndOutWhenSwitchedOff) {
  ArmWorld w;
  w.ik->leftArm.positionWeight = 0.5f;
  w.Step(4);  // half of 1/8 s
  EXPECT_FLOAT_EQ(w.ik->leftArm.blend, 0.5f);
  // The hand's weight is the blend times the arm's own weight, 0.5 * 0.5 = 0.25, while the elbow
  // hint takes the blend alone.
  EXPECT_FLOAT_EQ(w.LeftWeight(), 0.25f);
  EXPECT_FLOAT_EQ(w.animator->GetIKHintPositionWeight(IKHint::LeftElbow), 0.5f);
  EXPECT_FLOAT_EQ(w.animator->GetIKHintPositionWeight(IKHint::RightElbow), 0);  // no hint
  w.Step(4);
  EXPECT_FLOAT_EQ(w.LeftWeight(), 0.5f);
  EXPECT_LT((w.animator->GetIKPosition(IKGoal::LeftHand) - eng::Vec3{0.3f, 1.2f, 0.4f}).Length(), 1e-6f);
  w.ik->SetLeftArm(false);
  w.Step(8);
  EXPECT_EQ(w.LeftWeight(), 0);
  EXPECT_EQ(w.animator->GetIKRotationWeight(IKGoal::LeftHand), 0);
  EXPECT_EQ(w.animator->GetIKHintPositionWeight(IKHint::LeftElbow), 0);
  EXPECT_FLOAT_EQ(w.animator->GetIKPositionWeight(IKGoal::RightHand), 1);  // the other arm is unaffected
}

TEST(ArmIK, ALostTargetRunsTheBlendDownWhileTheHandGoalIsLeftAlone) {
  ArmWorld w;
  w.Step(8);
  w.ik->SetTargets(nullptr, w.rightTarget);
  w.Step(4);
  EXPECT_FLOAT_EQ(w.ik->leftArm.blend, 0.5f);
  // The hand keeps its last weight while the blend falls and the hint follows it; the weight drops
  // to 0 only once the blend has run out.
  EXPECT_FLOAT_EQ(w.LeftWeight(), 1);  // not given anything meanwhile
  EXPECT_FLOAT_EQ(w.animator->GetIKHintPositionWeight(IKHint::LeftElbow), 0.5f);
  w.Step(4);
  EXPECT_EQ(w.LeftWeight(), 0);
}

TEST(ArmIK, FrozenBlendsAndLayersWithoutAnIKPass) {
  ArmWorld still;
  still.ik->blendSpeed = 0;
  still.Step(20);
  EXPECT_EQ(still.ik->leftArm.blend, 0);
  ArmWorld paused;
  paused.engine.time().timeScale = 0;
  paused.Step(20);
  EXPECT_EQ(paused.ik->leftArm.blend, 0);
  ArmWorld noPass(false);
  noPass.Step(20);
  EXPECT_EQ(noPass.ik->leftArm.blend, 0);
  ArmWorld otherLayer;
  // The controller has only layer 0, so the component never gets a pass for layer 1. Twenty steps
  // would be ample for a full fade.
  otherLayer.ik->ikLayer = 1;
  otherLayer.Step(20);
  EXPECT_EQ(otherLayer.ik->leftArm.blend, 0);
}
