#pragma once
// Lets a character's hands reach for targets on top of the animation: each
// arm pulls its hand to a target's position and rotation, with an optional
// elbow hint, fading the pull in and out at `blendSpeed`. Works in the IK
// pass of `ikLayer` of the Animator on its object.
#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace characters {

class ArmIK : public eng::Component, public eng::IKPassListener {
 public:
  struct Arm {
    eng::Ref<eng::Object> handTarget;
    eng::Ref<eng::Object> elbowHint;
    float positionWeight = 1;
    float rotationWeight = 1;
    float hintWeight = 1;
    bool active = true;
    float blend = 0;  // run time only
  };

  Arm leftArm;
  Arm rightArm;
  float blendSpeed = 8;
  int ikLayer = 0;

  void SetLeftArm(bool active) { leftArm.active = active; }
  void SetRightArm(bool active) { rightArm.active = active; }
  void SetTargets(eng::Object* leftHand, eng::Object* rightHand);

  void OnIKPass(int layer) override;

 protected:
  void Awake() override;

 private:
  void Pose(Arm& arm, eng::IKGoal goal, eng::IKHint hint);
  eng::Ref<eng::Animator> animator_;
};

// Hand gestures: a placeholder the rigs carry; it does nothing.
class HandsGesture : public eng::Component {};

}  // namespace characters
