/*
 * Loads, saves and remaps the arm records of a scene, registers the component's fields, and turns
 * both arms into IK goals. OnIKPass hands each arm to Pose, which writes weights, positions and
 * rotations to the animator found in Awake; without an animator the pass does nothing. The state
 * carried from pass to pass is each arm's blend, which Pose moves toward 1 or 0 and uses to scale
 * every weight that is not zero.
 */
#include "characters/arm_ik.h"

#include <cmath>

#include "characters/face_rig.h"
#include "engine/core/codec.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace eng {

// An arm record in a scene file: its references name objects by path.
template <>
struct Codec<characters::ArmIK::Arm> {
  static const char* Name() { return "arm"; }
  static void Read(const json& j, LoadContext& ctx, characters::ArmIK::Arm& a) {
    if (!j.is_object()) ctx.Fail("expected an arm object, found " + JsonTypeName(j));
    // A key absent from the record leaves its member as it was, so the defaults of Arm stand. The
    // key is on the context's path while its value is read, so a failure inside can name the
    // field.
    auto field = [&](const char* key, auto& member) {
      auto it = j.find(key);
      if (it == j.end()) return;
      ctx.Push(std::string(".") + key);
      Codec<std::remove_reference_t<decltype(member)>>::Read(*it, ctx, member);
      ctx.Pop();
    };
    field("handTarget", a.handTarget);
    field("elbowHint", a.elbowHint);
    field("positionWeight", a.positionWeight);
    field("rotationWeight", a.rotationWeight);
    field("hintWeight", a.hintWeight);
    field("active", a.active);
  }
  // The blend is not saved, because it is only the progress of a fade.
  static json Write(const characters::ArmIK::Arm& a) {
    return {{"handTarget", Codec<Ref<Object>>::Write(a.handTarget)},
            {"elbowHint", Codec<Ref<Object>>::Write(a.elbowHint)},
            {"positionWeight", a.positionWeight},
            {"rotationWeight", a.rotationWeight},
            {"hintWeight", a.hintWeight},
            {"active", a.active}};
  }
  // A new reference in Arm needs a line here as well as in Read and Write, or it skips the
  // remapping.
  static void Remap(characters::ArmIK::Arm& a, const RefRemap& map) {
    map.Apply(a.handTarget);
    map.Apply(a.elbowHint);
  }
};

}  // namespace eng

namespace characters {

namespace {
// The weights inside an arm, the same for both arms.
void ArmWeights(eng::TypeBuilder<ArmIK>& t) {
  t.Member("positionWeight", &ArmIK::Arm::positionWeight)
      .Range(0, 1)
      .Member("rotationWeight", &ArmIK::Arm::rotationWeight)
      .Range(0, 1)
      .Member("hintWeight", &ArmIK::Arm::hintWeight)
      .Range(0, 1);
}
}  // namespace

QS_COMPONENT(ArmIK, "ArmIK") {
  t.Field("leftArm", &ArmIK::leftArm, "Arms")
      .With(ArmWeights)
      .Field("rightArm", &ArmIK::rightArm, "Arms")
      .With(ArmWeights)
      .Field("blendSpeed", &ArmIK::blendSpeed, "Blend")
      .Field("ikLayer", &ArmIK::ikLayer, "Blend")
      .Op("SetLeftArm", &ArmIK::SetLeftArm)
      .Op("SetRightArm", &ArmIK::SetRightArm);
}

QS_COMPONENT(HandsGesture, "HandsGesture") {}

void ArmIK::Awake() { animator_ = eng::Ref<eng::Animator>(object()->GetComponent<eng::Animator>()); }

void ArmIK::SetTargets(eng::Object* leftHand, eng::Object* rightHand) {
  leftArm.handTarget = eng::Ref<eng::Object>(leftHand);
  rightArm.handTarget = eng::Ref<eng::Object>(rightHand);
}

void ArmIK::OnIKPass(int layer) {
  // Posing on one layer only also keeps the fade at one step per round of layers; otherwise each
  // further layer would advance the blend again.
  if (layer != ikLayer || !animator_) return;
  Pose(leftArm, eng::IKGoal::LeftHand, eng::IKHint::LeftElbow);
  Pose(rightArm, eng::IKGoal::RightHand, eng::IKHint::RightElbow);
}

void ArmIK::Pose(Arm& arm, eng::IKGoal goal, eng::IKHint hint) {
  eng::Animator& a = *animator_;
  const float aim = arm.active && arm.handTarget ? 1.0f : 0.0f;
  const float step = blendSpeed * ScaledDt(*this);
  // Within one step of the aim the blend lands on it exactly, so it cannot swing around it. With
  // blendSpeed 8 and a delta of 1/60 s the step is about 0.133: seven passes reach 0.933 and the
  // eighth sets 1.
  if (std::abs(aim - arm.blend) <= step) arm.blend = aim;
  else arm.blend += aim > arm.blend ? step : -step;
  if (arm.blend <= 0) {
    a.SetIKPositionWeight(goal, 0);
    a.SetIKRotationWeight(goal, 0);
    a.SetIKHintPositionWeight(hint, 0);
    return;
  }
  // An arm switched off still follows its target here while the blend falls, so the hand eases
  // away instead of snapping back.
  if (eng::Object* target = arm.handTarget.get()) {
    a.SetIKPositionWeight(goal, arm.blend * arm.positionWeight);
    a.SetIKRotationWeight(goal, arm.blend * arm.rotationWeight);
    a.SetIKPosition(goal, target->transform.position());
    a.SetIKRotation(goal, target->transform.rotation());
  }
  if (eng::Object* h = arm.elbowHint.get()) {
    a.SetIKHintPositionWeight(hint, arm.blend * arm.hintWeight);
    a.SetIKHintPosition(hint, h->transform.position());
  } else {
    a.SetIKHintPositionWeight(hint, 0);
  }
}

}  // namespace characters
