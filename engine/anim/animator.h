#pragma once
// Animator: plays an AnimatorController on the objects below it.
//
// Each frame the animation system (animation_system.h) calls Evaluate: every
// layer's state machine takes the first transition whose boolean conditions
// hold, the current state's clip (cross-faded with the next state's during a
// transition) writes its curves into bone transforms and blendshape weights,
// later layers over earlier ones, and then each layer marked `ikPass` runs its
// IK pass: the IKPassListener components on the animator's object set hand
// goals and elbow hints, and the two-bone solver poses the humanoid arms of
// the rig on top of the animated pose. Playback speed scales every layer's
// time.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_assets.h"
#include "engine/anim/rig.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Object;
class SkinnedMesh;

enum class IKGoal { LeftHand = 0, RightHand = 1 };
enum class IKHint { LeftElbow = 0, RightElbow = 1 };

// A component on an animator's object that poses IK goals in its IK passes.
class IKPassListener {
 public:
  virtual void OnIKPass(int layer) = 0;

 protected:
  ~IKPassListener() = default;
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;
  std::shared_ptr<const Rig> rig;  // the humanoid bone map (and the rig's meshes)
  float speed = 1;

  // Boolean parameters. An unknown name warns once and reads false.
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;
  bool HasParameter(const std::string& parameter) const;

  float Speed() const { return speed; }
  void SetSpeed(float newSpeed) { speed = newSpeed; }

  // State queries by layer; empty names / false for a layer that does not exist.
  int LayerCount() const;
  std::string CurrentStateName(int layer) const;
  // The state being entered during a transition; empty outside one.
  std::string NextStateName(int layer) const;
  bool IsInTransition(int layer) const;
  // Seconds into the current state's clip, divided by its length.
  float NormalizedTime(int layer) const;

  // Humanoid bones of the rig, found under this object; null when the rig is
  // not humanoid or lacks the bone. A bone found is kept while it stays at
  // its path: renamed, moved, destroyed or under another rig, it is looked
  // up again.
  bool IsHuman() const { return rig && rig->IsHuman(); }
  Object* GetBoneTransform(HumanBone bone) const;

  // IK goals and hints, world space; they keep their values until changed.
  void SetIKPosition(IKGoal goal, Vec3 position);
  void SetIKRotation(IKGoal goal, Quat rotation);
  void SetIKPositionWeight(IKGoal goal, float weight);
  void SetIKRotationWeight(IKGoal goal, float weight);
  void SetIKHintPosition(IKHint hint, Vec3 position);
  void SetIKHintPositionWeight(IKHint hint, float weight);
  Vec3 GetIKPosition(IKGoal goal) const { return goals_[Idx(goal)].position; }
  Quat GetIKRotation(IKGoal goal) const { return goals_[Idx(goal)].rotation; }
  float GetIKPositionWeight(IKGoal goal) const { return goals_[Idx(goal)].positionWeight; }
  float GetIKRotationWeight(IKGoal goal) const { return goals_[Idx(goal)].rotationWeight; }
  Vec3 GetIKHintPosition(IKHint hint) const { return hints_[Idx(hint)].position; }
  float GetIKHintPositionWeight(IKHint hint) const { return hints_[Idx(hint)].weight; }

  // One animation step of `dt` seconds of scaled time (the animation system
  // calls it; tests may too).
  void Evaluate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Goal {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0, rotationWeight = 0;
  };
  struct Hint {
    Vec3 position;
    float weight = 0;
  };
  struct LayerState {
    int state = 0;
    float time = 0;  // seconds into the state's clip
    int next = -1;   // state being entered, -1 outside a transition
    float nextTime = 0;
    float elapsed = 0;
    float duration = 0;
  };
  // Where a curve writes, resolved once per object path.
  struct Target {
    Object* object = nullptr;
    Ref<Object> ref;
    Ref<SkinnedMesh> mesh;
    int index = -1;
    float rest = 0;  // the value before any clip wrote it
    bool restTaken = false;
  };
  template <class E>
  static size_t Idx(E e) { return static_cast<size_t>(e); }

  void EnsureStarted();
  void StepLayer(const AnimatorLayer& layer, LayerState& st, float dt);
  bool ConditionsHold(const AnimatorTransition& t, const AnimatorLayer& layer, const LayerState& st) const;
  void ApplyLayer(const AnimatorLayer& layer, const LayerState& st);
  Target* Resolve(const ClipCurve& curve);
  float Read(const Target& t, const ClipCurve& c) const;
  void Write(const Target& t, const ClipCurve& c, float value);
  // The angles this evaluation has written to `o` so far, or null.
  Vec3* PendingEuler(const Object* o);
  const Vec3* PendingEuler(const Object* o) const;
  void FlushEuler();
  // The IK listeners among the object's components, cast again only when
  // its list of components changed.
  const std::vector<std::pair<Component*, IKPassListener*>>& IKListeners();
  void SolveArms();
  void SolveArm(HumanBone upper, HumanBone lower, HumanBone hand, const Goal& goal, const Hint& hint);
  void PutBackIKPose();

  std::shared_ptr<const AnimatorController> started_;  // the controller the layer states belong to
  std::vector<LayerState> layers_;
  std::unordered_map<std::string, bool> params_;
  mutable std::vector<std::string> warned_;
  std::unordered_map<const ClipCurve*, Target> targets_;
  std::array<Goal, 2> goals_{};
  std::array<Hint, 2> hints_{};
  // The local rotations IK turned away from, put back before the next
  // evaluation so IK always starts from the animated pose.
  std::vector<std::pair<Ref<Object>, Quat>> ikPose_;
  // Angle writes of one evaluation, one entry per object, set on the
  // transforms once after the last layer: an axis curve written alone turns
  // all three angles into a rotation again, three per object and frame.
  std::vector<std::pair<Object*, Vec3>> eulerPending_;
  // Bones found by path (GetBoneTransform), for the rig they were found in.
  void BindBones() const;
  mutable std::shared_ptr<const Rig> boneRig_;
  mutable std::array<Ref<Object>, static_cast<size_t>(HumanBone::Count)> bones_;
  // The component ids the listener list was made from (ids are never reused).
  std::vector<uint64_t> listenerScan_;
  std::vector<std::pair<Component*, IKPassListener*>> listeners_;
};

}  // namespace eng
