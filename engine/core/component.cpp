/*
 * Moves a component through its lifecycle and keeps the engine's live lists and routine scheduler
 * in step. Activate sets live_; SetEnabled(false), Deactivate and Teardown clear it. Each changes
 * the flag and the engine's lists before calling the hook, so a hook that calls back in sees the
 * new state. Start comes later, when the engine's start pass calls RunStart.
 */
#include "engine/core/component.h"

#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace eng {

// Members left out take their in-class defaults, so a clone has no object or type, and notSaved is
// false whatever the source had.
Component::Component(const Component& other) : Entity(other), kindBits_(other.kindBits_), enabled_(other.enabled_) {}

Component::~Component() {
  if (Engine* e = EngineIfAny()) {
    // Still live only if Teardown did not run; the engine's starting list holds raw pointers, so
    // this one must leave it.
    if (live_) e->UnregisterLive(this);
    e->routines().StopAll(this);
  }
}

Engine& Component::engine() const {
  assert(object_ && "component on no object");
  return object_->engine();
}

Engine* Component::EngineIfAny() const { return object_ ? object_->EngineIfAny() : nullptr; }

const std::string& Component::name() const {
  static const std::string none;
  return object_ ? object_->name : none;
}

bool Component::IsActiveAndEnabled() const { return live_; }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    if (object_ && object_->ActiveInHierarchy()) Activate();
  } else if (live_) {
    live_ = false;
    engine().UnregisterLive(this);
    OnDisable();
  }
}

void Component::Activate() {
  if (destroyPending_ || !object_) return;
  if (!RunsNow()) return;  // edit mode: a scene loads at rest
  if (!awoken_) {
    // Set before Awake: if Awake disables and re-enables its component, the nested Activate skips
    // this block and goes live, and the live_ test below prevents a second OnEnable.
    awoken_ = true;
    Engine& e = engine();
    e.BeginCreating(object_);
    Awake();
    e.EndCreating(object_);
    if (destroyPending_ || !object_->ActiveInHierarchy()) return;
  }
  if (enabled_ && !live_) {
    live_ = true;
    engine().RegisterLive(this);
    OnEnable();
  }
}

void Component::Deactivate() {
  if (live_) {
    live_ = false;
    engine().UnregisterLive(this);
    OnDisable();
  }
  // Routines belong to the active object: they end when it goes inactive.
  engine().routines().StopAll(this);
}

void Component::RunStart() {
  // Into the passes before Start runs, so that a Start that disables or
  // re-enables its component leaves the lists right.
  engine().MarkStarted(this);
  Start();
}

void Component::Teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  destroyPending_ = true;
  if (live_) {
    live_ = false;
    engine().UnregisterLive(this);
    OnDisable();
  }
  engine().routines().StopAll(this);
  // After OnDisable, because Invoke does not check destroyPending_ and that hook may have
  // scheduled a call.
  engine().CancelInvokes(this);
  if (awoken_) {
    awoken_ = false;
    OnDestroy();
  }
  Kill();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->ActiveInHierarchy() || destroyPending_) return {};
  if (!engine().IsPlaying()) return {};  // timed behaviour runs only in play
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (Engine* e = EngineIfAny()) e->routines().Stop(handle);
  handle.Reset();
}

void Component::StopAllRoutines() {
  if (Engine* e = EngineIfAny()) e->routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  Engine* e = EngineIfAny();
  return handle && e && e->routines().IsRunning(handle);
}

void Component::Invoke(std::string_view operation, float seconds) {
  if (!engine().IsPlaying()) return;  // timed behaviour runs only in play
  // Due at scaled time plus seconds: 0.5 asked at 10 fires once the clock reaches 10.5, and 0
  // asked in Update fires the same frame.
  engine().ScheduleInvoke(this, operation, seconds);
}

void Component::CancelInvoke() {
  if (Engine* e = EngineIfAny()) e->CancelInvokes(this);
}

bool Component::RunsNow() const {
  const Engine* e = EngineIfAny();
  // Without an engine the answer is true, so the Notify functions still reach a component on no
  // object.
  return !e || e->IsPlaying() || (type_ && type_->RunsInEditor());
}

void NotifyDesignerChanged(Component& component) {
  if (component.RunsNow()) component.OnDesignerChanged();
}

void NotifyEditorReset(Component& component) {
  if (component.RunsNow()) component.OnEditorReset();
}

void NotifyAnimationApplied(Component& component) {
  if (component.RunsNow()) component.OnAnimationApplied();
}

}  // namespace eng
