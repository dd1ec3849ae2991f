/*
 * Plays a controller on an object: each evaluation advances the layers' state machines, writes the
 * blended clip values to transforms and blendshapes, then turns the arms toward their IK goals.
 * StepLayer decides which states play, ApplyLayer turns them into values through Resolve and
 * Write, and Euler angles are held back until every layer has written. The layer states,
 * parameters and curve targets belong to the controller in `started_`, so they may be indexed only
 * while it equals `controller`; EnsureStarted rebuilds them after a change. IK needs the finished
 * pose, and the rotations it replaces are saved and put back at the next evaluation.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/animation_system.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/anim/skinned_mesh.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/text_excerpt.h"

namespace eng {

QS_COMPONENT(Animator, "Animator") {
  t.Field("controller", &Animator::controller)
      .Field("rig", &Animator::rig)
      .Field("speed", &Animator::speed)
      .Op("SetSpeed", &Animator::SetSpeed);
}

void Animator::OnEnable() { AnimationSystem::Of(engine()).AddAnimator(*this); }

// Only leaves the system: states, times and parameters stay, so enabling again resumes where the
// animator stopped.
void Animator::OnDisable() { AnimationSystem::Of(engine()).RemoveAnimator(*this); }

void Animator::EnsureStarted() {
  // Compares the pointers, so assigning the same controller again restarts nothing, while another
  // one resets every parameter and layer to its defaults.
  if (started_ == controller) return;
  started_ = controller;
  layers_.clear();
  params_.clear();
  // Targets are keyed by curve address. The old controller's curves may be freed and their
  // addresses used again, so old entries must not outlive the switch.
  targets_.clear();
  if (!controller) return;
  for (auto& [name, value] : controller->parameters) params_[name] = value;
  for (auto& layer : controller->layers) {
    LayerState st;
    st.state = layer.defaultState;
    layers_.push_back(st);
  }
}

bool Animator::HasParameter(const std::string& parameter) const {
  // Asks the controller rather than `params_`, which is not filled until the controller has
  // started.
  return controller && std::any_of(controller->parameters.begin(), controller->parameters.end(),
                                   [&](auto& p) { return p.first == parameter; });
}

void Animator::SetBool(const std::string& parameter, bool value) {
  // Starting first keeps a value set before the first evaluation from being overwritten by the
  // defaults.
  EnsureStarted();
  auto it = params_.find(parameter);
  if (it == params_.end()) {
    // A name is reported once, even if it is set every frame. EnsureStarted does not clear this
    // list, so a change of controller does not repeat the warning. Without a controller every name
    // is unknown.
    if (std::find(warned_.begin(), warned_.end(), parameter) == warned_.end()) {
      warned_.push_back(parameter);
      Log::Warning("[Animator] Parametro sconosciuto: \"" + parameter + "\".", object());
    }
    return;
  }
  it->second = value;
}

// Being const, this cannot start the controller. An unknown name reads as false, with no warning.
bool Animator::GetBool(const std::string& parameter) const {
  if (started_ != controller) {  // not yet evaluated: the controller's defaults
    if (controller)
      for (auto& [name, value] : controller->parameters)
        if (name == parameter) return value;
    return false;
  }
  auto it = params_.find(parameter);
  return it != params_.end() && it->second;
}

int Animator::LayerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

std::string Animator::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const auto& l = controller->layers[static_cast<size_t>(layer)];
  // Before the start `layers_` may be empty or belong to another controller, so the default state
  // is reported instead.
  const int s = started_ == controller ? layers_[static_cast<size_t>(layer)].state : l.defaultState;
  return l.states[static_cast<size_t>(s)].name;
}

std::string Animator::NextStateName(int layer) const {
  if (layer < 0 || layer >= LayerCount() || started_ != controller) return {};
  const int n = layers_[static_cast<size_t>(layer)].next;
  return n < 0 ? std::string() : controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(n)].name;
}

// Works because the reader refuses empty state names: an empty answer can only mean that no next
// state exists.
bool Animator::IsInTransition(int layer) const { return !NextStateName(layer).empty(); }

float Animator::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount() || started_ != controller) return 0;
  const LayerState& st = layers_[static_cast<size_t>(layer)];
  const auto& s = controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(st.state)];
  // Not wrapped for looping clips: 5 seconds into a clip of length 2 gives 2.5.
  return s.clip ? st.time / s.clip->length : 0;
}


// A rig is bound whole, the first time a bone is asked for: a path that
// names nothing is said once then, not found silently every frame.
void Animator::BindBones() const {
  // Marked as bound before the search, so a missing bone is not reported again until the rig
  // changes. Needs a rig and an object, which GetBoneTransform has checked for by then.
  boneRig_ = rig;
  for (size_t b = 0; b < bones_.size(); ++b) {
    const std::string& path = rig->humanoid[b];
    bones_[b] = Ref<Object>(path.empty() ? nullptr : object()->Find(path));
    if (!path.empty() && !bones_[b])
      Log::Warning("[Animator] " + Excerpt(rig->name) + ".json: humanoid." + HumanBoneName(static_cast<HumanBone>(b)) +
                       ": nessun oggetto \"" + Excerpt(path) + "\" sotto \"" + Excerpt(object()->Path()) + "\".",
                   object());
  }
}

// Bones are asked for every frame (the IK pass, the eyes): a walk down the
// path by name per call cost more than the IK itself.
Object* Animator::GetBoneTransform(HumanBone bone) const {
  if (!IsHuman() || bone == HumanBone::Count || !object()) return nullptr;
  const std::string& path = rig->humanoid[Idx(bone)];
  if (path.empty()) return nullptr;
  if (boneRig_ != rig) BindBones();
  Ref<Object>& cached = bones_[Idx(bone)];
  // The cached bone serves only while it is alive and still at the rig's path below this object.
  // Otherwise the path is walked again, and a miss is stored as empty, so a bone that appears
  // later is still found.
  if (Object* o = cached.get(); o && o->IsAt(*object(), path)) return o;
  Object* found = object()->Find(path);
  cached = Ref<Object>(found);
  return found;
}

void Animator::SetIKPosition(IKGoal goal, Vec3 position) { goals_[Idx(goal)].position = position; }
void Animator::SetIKRotation(IKGoal goal, Quat rotation) { goals_[Idx(goal)].rotation = rotation; }
// Weights are held to 0..1, as SolveArm passes them on as blend factors. The solver does not reset
// goals, so a weight stays in force until someone sets it again.
void Animator::SetIKPositionWeight(IKGoal goal, float weight) { goals_[Idx(goal)].positionWeight = Clamp01(weight); }
void Animator::SetIKRotationWeight(IKGoal goal, float weight) { goals_[Idx(goal)].rotationWeight = Clamp01(weight); }
void Animator::SetIKHintPosition(IKHint hint, Vec3 position) { hints_[Idx(hint)].position = position; }
void Animator::SetIKHintPositionWeight(IKHint hint, float weight) { hints_[Idx(hint)].weight = Clamp01(weight); }

bool Animator::ConditionsHold(const AnimatorTransition& t, const AnimatorLayer& layer, const LayerState& st) const {
  // A transition belongs to one state, or to any state when `from` is negative.
  if (t.from >= 0 && t.from != st.state) return false;
  if (t.from < 0 && t.to == st.state) return false;  // "any state" never re-enters the state it is in
  for (auto& [name, want] : t.when) {
    auto it = params_.find(name);
    if (it == params_.end() || it->second != want) return false;
  }
  if (t.exitTime >= 0) {
    const auto& s = layer.states[static_cast<size_t>(st.state)];
    // Time is counted in clip lengths and not wrapped: with length 2 and exit time 0.9 the
    // transition opens at 1.8 seconds and, for a looping clip, stays open in later rounds. A state
    // without a clip counts as having reached 1.
    const float normalised = s.clip ? st.time / s.clip->length : 1.0f;
    if (normalised < t.exitTime) return false;
  }
  return true;
}

void Animator::StepLayer(const AnimatorLayer& layer, LayerState& st, float dt) {
  const auto stateSpeed = [&](int s) { return layer.states[static_cast<size_t>(s)].speed; };
  // Time moves on before the transitions are tested, so an exit time reached in this step counts
  // at once.
  st.time += dt * stateSpeed(st.state);
  if (st.next >= 0) {
    st.nextTime += dt * stateSpeed(st.next);
    // The blend runs on the animator's scaled time but ignores the states' own speeds: at animator
    // speed 2, a duration of 0.2 takes 0.1 seconds.
    st.elapsed += dt;
    if (st.elapsed >= st.duration) {
      st.state = st.next;
      // The new state keeps the time it gathered during the blend, so its clip plays on without a
      // jump.
      st.time = st.nextTime;
      st.next = -1;
    }
    // No other transition is tested while one runs, nor in the step that ends it.
    return;
  }
  // The first transition that holds wins, so their order in the asset is their priority.
  for (const auto& t : layer.transitions) {
    if (!ConditionsHold(t, layer, st)) continue;
    if (t.duration <= 0) {
      st.state = t.to;
      st.time = 0;
    } else {
      st.next = t.to;
      st.nextTime = 0;
      st.elapsed = 0;
      st.duration = t.duration;
    }
    return;
  }
}

// Finds what a curve writes to and remembers it. Null means the object, the mesh or the blendshape
// is missing; the entry then stays incomplete, so the next use searches again.
Animator::Target* Animator::Resolve(const ClipCurve& curve) {
  // Curves live as long as the controller that holds their clips.
  auto [it, fresh] = targets_.try_emplace(&curve);
  Target& t = it->second;
  if (!fresh && t.ref && (curve.target != ClipCurve::Target::BlendShape || t.mesh)) return &t;
  // First use, or the object has gone: look again.
  t = Target{};
  Object* o = curve.path.empty() ? object() : object()->Find(curve.path);
  if (!o) return nullptr;
  t.object = o;
  t.ref = Ref<Object>(o);
  if (curve.target == ClipCurve::Target::BlendShape) {
    SkinnedMesh* m = o->GetComponent<SkinnedMesh>();
    if (!m || !m->sharedMesh()) return nullptr;
    t.index = m->sharedMesh()->GetBlendShapeIndex(curve.shape);
    if (t.index < 0) return nullptr;
    t.mesh = Ref<SkinnedMesh>(m);
  }
  // Comes last because Read needs the object, mesh and index filled in. The rest value is whatever
  // the target holds at the moment of binding.
  t.rest = Read(t, curve);
  t.restTaken = true;
  return &t;
}

float Animator::Read(const Target& t, const ClipCurve& c) const {
  switch (c.target) {
    case ClipCurve::Target::BlendShape: return t.mesh ? t.mesh->GetBlendShapeWeight(t.index) : 0.0f;
    case ClipCurve::Target::LocalPosition: {
      const Vec3 p = t.object->transform.localPosition();
      return (&p.x)[c.axis];
    }
    case ClipCurve::Target::LocalEulerAngles: {
      // Angles written earlier in this evaluation have not reached the transform yet, so the
      // pending ones take precedence.
      const Vec3* pending = PendingEuler(t.object);
      const Vec3 e = pending ? *pending : t.object->transform.localEulerAngles();
      return (&e.x)[c.axis];
    }
  }
  return 0;
}

Vec3* Animator::PendingEuler(const Object* o) {
  for (auto& [object, angles] : eulerPending_)
    if (object == o) return &angles;
  return nullptr;
}

const Vec3* Animator::PendingEuler(const Object* o) const { return const_cast<Animator*>(this)->PendingEuler(o); }

void Animator::FlushEuler() {
  // Separate curves drive the three axes. Setting them together builds the rotation once from the
  // full triple, with no conversion to a rotation and back between axes, which could return
  // different angles for the same pose.
  for (auto& [object, angles] : eulerPending_) object->transform.SetLocalEulerAngles(angles);
  eulerPending_.clear();
}

void Animator::Write(const Target& t, const ClipCurve& c, float value) {
  switch (c.target) {
    case ClipCurve::Target::BlendShape:
      if (SkinnedMesh* m = t.mesh.get()) m->SetAnimatedWeight(t.index, value, engine().time().frameCount);
      return;
    case ClipCurve::Target::LocalPosition: {
      Vec3 p = t.object->transform.localPosition();
      (&p.x)[c.axis] = value;
      t.object->transform.SetLocalPosition(p);
      return;
    }
    case ClipCurve::Target::LocalEulerAngles: {
      Vec3* e = PendingEuler(t.object);
      // The first curve to touch an object takes all three angles from the transform, so axes
      // without a curve keep their present value.
      if (!e) e = &eulerPending_.emplace_back(t.object, t.object->transform.localEulerAngles()).second;
      (&e->x)[c.axis] = value;
      return;
    }
  }
}

namespace {
// For a looping clip of length 2, time 5 gives 1, and time -0.5, reached with a negative speed,
// gives 1.5. A clip that does not loop holds its first or last moment.
float ClipTime(const AnimationClip& clip, float time) {
  if (clip.loop) {
    const float t = std::fmod(time, clip.length);
    return t < 0 ? t + clip.length : t;
  }
  return std::clamp(time, 0.0f, clip.length);
}
}  // namespace

void Animator::ApplyLayer(const AnimatorLayer& layer, const LayerState& st) {
  const AnimationClip* cur = layer.states[static_cast<size_t>(st.state)].clip.get();
  const AnimationClip* nxt = st.next >= 0 ? layer.states[static_cast<size_t>(st.next)].clip.get() : nullptr;
  // The weight of the next state: 0.05 seconds into a duration of 0.2 gives 0.25, so a value of 30
  // blending toward 10 is written as 25.
  const float w = st.next >= 0 && st.duration > 0 ? Clamp01(st.elapsed / st.duration) : 0.0f;
  // A value only one side animates blends with its rest value.
  if (cur) {
    const float tc = ClipTime(*cur, st.time);
    for (const auto& c : cur->curves) {
      Target* t = Resolve(c);
      if (!t) continue;
      float v = c.Evaluate(tc);
      if (st.next >= 0) {
        // Stays at the rest value when the next state has no clip or no curve for the same target,
        // so the value fades to rest.
        float other = t->rest;
        if (nxt)
          for (const auto& n : nxt->curves)
            if (n.path == c.path && n.target == c.target && n.shape == c.shape && n.axis == c.axis) {
              other = n.Evaluate(ClipTime(*nxt, st.nextTime));
              break;
            }
        v = Lerp(v, other, w);
      }
      Write(*t, c, v);
    }
  }
  // Handles the curves that only the next state has, fading them in from rest. Shared ones were
  // blended above, and writing them again here would replace that blend.
  if (nxt) {
    const float tn = ClipTime(*nxt, st.nextTime);
    for (const auto& n : nxt->curves) {
      bool shared = false;
      if (cur)
        for (const auto& c : cur->curves)
          if (n.path == c.path && n.target == c.target && n.shape == c.shape && n.axis == c.axis) shared = true;
      if (shared) continue;
      Target* t = Resolve(n);
      if (t) Write(*t, n, Lerp(t->rest, n.Evaluate(tn), w));
    }
  }
}

void Animator::Evaluate(float dt) {
  EnsureStarted();
  // The rotations saved before IK go back before the clips write, and ahead of the early return,
  // so this still happens once the controller has been removed.
  PutBackIKPose();
  if (!controller) return;
  const float scaled = dt * speed;
  // Layers write in order at full strength, so where two animate the same value the later one
  // replaces the earlier.
  for (size_t i = 0; i < controller->layers.size(); ++i) {
    StepLayer(controller->layers[i], layers_[i], scaled);
    ApplyLayer(controller->layers[i], layers_[i]);
  }
  // Must come before IK, which reads bone positions that depend on these angles.
  FlushEuler();
  for (size_t i = 0; i < controller->layers.size(); ++i) {
    if (!controller->layers[i].ikPass) continue;
    // Listeners run just before the solve, so goals they set take effect in the same frame. The
    // cached list includes disabled components, hence the test on each pass.
    for (auto [component, listener] : IKListeners())
      if (component->IsActiveAndEnabled()) listener->OnIKPass(static_cast<int>(i));
    SolveArms();
  }
}

const std::vector<std::pair<Component*, IKPassListener*>>& Animator::IKListeners() {
  const auto& all = object()->Components();
  bool same = all.size() == listenerScan_.size();
  // The casts are repeated only when the ids, compared in order, differ from the last scan;
  // adding, removing or reordering components triggers it.
  for (size_t k = 0; same && k < all.size(); ++k) same = all[k]->Id() == listenerScan_[k];
  if (same) return listeners_;
  listenerScan_.clear();
  listeners_.clear();
  for (auto& c : all) {
    listenerScan_.push_back(c->Id());
    if (auto* listener = dynamic_cast<IKPassListener*>(c.get())) listeners_.emplace_back(c.get(), listener);
  }
  return listeners_;
}

void Animator::PutBackIKPose() {
  for (auto& [bone, rotation] : ikPose_)
    if (Object* o = bone.get()) o->transform.SetLocalRotation(rotation);
  ikPose_.clear();
}

void Animator::SolveArms() {
  if (!IsHuman()) return;
  // Slot 0 of the goals and hints drives the left arm and slot 1 the right.
  SolveArm(HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, goals_[0], hints_[0]);
  SolveArm(HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, goals_[1], hints_[1]);
}

namespace {
// The shortest turn that takes direction `from` onto direction `to`.
Quat FromTo(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized(), b = to.Normalized();
  const Vec3 axis = Vec3::Cross(a, b);
  // Rounding can push the dot product slightly past 1, where acos gives NaN.
  const float dot = std::clamp(Vec3::Dot(a, b), -1.0f, 1.0f);
  // With no usable axis the directions are parallel or opposite. Parallel needs no turn; opposite
  // takes a half turn about any perpendicular, found with Right, or with Up when `a` itself lies
  // along Right.
  if (axis.Length() < 1e-6f) {
    if (dot > 0) return Quat::Identity();
    Vec3 side = Vec3::Cross(a, Vec3::Right());
    if (side.Length() < 1e-6f) side = Vec3::Cross(a, Vec3::Up());
    return Quat::AngleAxis(180, side);
  }
  return Quat::AngleAxis(std::acos(dot) * kRadToDeg, axis);
}
}  // namespace

void Animator::SolveArm(HumanBone upperBone, HumanBone lowerBone, HumanBone handBone, const Goal& goal,
                        const Hint& hint) {
  if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) return;  // most arms most of the time
  Object* upper = GetBoneTransform(upperBone);
  Object* lower = GetBoneTransform(lowerBone);
  Object* hand = GetBoneTransform(handBone);
  if (!upper || !lower || !hand) return;
  // Saved before anything turns, and as local rotations, so putting one bone back does not depend
  // on where its parents are.
  for (Object* o : {upper, lower, hand}) ikPose_.emplace_back(Ref<Object>(o), o->transform.localRotation());
  if (goal.positionWeight > 0) {
    const Vec3 root = upper->transform.position();
    const Vec3 mid = lower->transform.position();
    const Vec3 end = hand->transform.position();
    const TwoBoneSolution s = SolveTwoBone(root, mid, end, goal.position, goal.positionWeight, hint.position, hint.weight);
    // The turn multiplies from the left because it is in world space. It swings the elbow onto the
    // solved position.
    upper->transform.SetRotation(FromTo(mid - root, s.mid - root) * upper->transform.rotation());
    // Positions are read again because turning the upper arm carries the elbow and hand along; the
    // earlier ones would aim the forearm from where the elbow no longer is.
    const Vec3 midNow = lower->transform.position();
    lower->transform.SetRotation(FromTo(hand->transform.position() - midNow, s.end - midNow) *
                                 lower->transform.rotation());
  }
  // Done last, since turning the arm also turns a hand parented to it. It works without a position
  // weight too, turning the hand while the arm stays as animated.
  if (goal.rotationWeight > 0)
    hand->transform.SetRotation(Quat::Slerp(hand->transform.rotation(), goal.rotation, goal.rotationWeight));
}

}  // namespace eng
