#pragma once
// Components and their lifecycle.
//
// The contract every component obeys (documented once, here):
//   construction  designer defaults; a scene file then writes its fields.
//   Awake         once, the first time the component's object is active in
//                 the hierarchy; runs synchronously inside that activation.
//   OnEnable      after Awake, and whenever the component becomes active and
//                 enabled again.
//   Start         once, in the start pass of the first frame in which the
//                 component is active and enabled, before its first Update.
//   Update        every frame while active and enabled, by execution order
//                 (lower first; ties keep creation order).
//   LateUpdate    every frame after updates, routines, timeline and animation.
// Only types that override Update or LateUpdate take a turn in those passes
// (read from the type when it is registered or added), so idle components
// cost nothing per frame.
//   OnDisable     when it stops being active and enabled: disabled, object or
//                 an ancestor deactivated, before destruction, on scene unload.
//   OnDestroy     at destruction, only if Awake ran.
// Routines a component starts end when its object is deactivated or the
// component is destroyed (not when it is merely disabled).
//
// Hooks raised from outside the frame, each by its Notify function below:
//   OnDesignerChanged   a designer value was changed by a tool or editor;
//                       re-derive whatever the component computes from it.
//   OnEditorReset       the component was added in an editor or reset to its
//                       designer defaults there.
//   OnAnimationApplied  the animation or timeline has just written this
//                       component's fields; a system that writes them calls
//                       Engine::MarkAnimated, and the hook runs once at the
//                       end of the animation phase, before the late pass.
//   OnDrawEditor        edit mode only, for every type, once per frame
//                       extraction: add the shapes an editor shows beside
//                       the scene (engine/render/editor_draw.h); it draws
//                       and changes nothing.
//
// Play and edit mode (Engine::Mode). In play mode everything above runs but
// OnDrawEditor. In edit mode a scene loads at rest: only types registered
// RunsInEditor get OnEnable/OnDisable, LateUpdate, OnDesignerChanged and
// OnEditorReset; every type gets OnDrawEditor; no other callback runs for
// any type, and routines, tweens and Invoke start only in play.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/pass_list.h"
#include "engine/core/routine.h"

namespace eng {

class EditorDraw;
class Engine;
class Object;
struct TypeInfo;

class Component : public Entity {
 public:
  Component() = default;
  // Clones copy designer state only; lifecycle state starts afresh.
  Component(const Component& other);
  ~Component() override;

  // Never written when its scene is saved (a component that code adds while
  // the scene runs).
  bool notSaved = false;

  Object* object() const { return object_; }
  // The world of the component's scene: time, scenes, services.
  Engine& engine() const;
  Engine* EngineIfAny() const override;
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }
  int ExecutionOrder() const { return order_; }
  // The registered type, or null for types the registry does not know.
  const TypeInfo* Type() const { return type_; }
  // Kind bits a module gives its component types (engine/ui/ui_kind.h, say)
  // so walks over the tree test a bit instead of casting every component.
  uint32_t KindBits() const { return kindBits_; }
  // Destroy() was called on it (or its object); it is gone at the end of the frame.
  bool IsDestroyed() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;

  // Routines owned by this component. Starting one while the object is
  // inactive starts nothing and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  // True from StartRoutine until the routine ends, is stopped or its owner
  // goes; false for an empty handle.
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Calls a registered operation of this component by name after `seconds`
  // of scaled time; cancelled when the component is destroyed.
  void Invoke(std::string_view operation, float seconds);
  void CancelInvoke();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnDesignerChanged() {}
  virtual void OnEditorReset() {}
  virtual void OnAnimationApplied() {}
  virtual void OnDrawEditor(EditorDraw&) {}
  // Constructors only: the object reads the bits when the component is attached.
  void AddKindBits(uint32_t bits) { kindBits_ |= bits; }

 private:
  friend void NotifyDesignerChanged(Component&);
  friend void NotifyEditorReset(Component&);
  friend void NotifyAnimationApplied(Component&);
  friend void NotifyDrawEditor(Component&, EditorDraw&);
  friend class Object;
  friend class Engine;
  friend class PassList;
  friend void Destroy(Component*);

  void Activate();    // object became active in the hierarchy
  void Deactivate();  // object left the hierarchy's active set
  void RunStart();
  void RunUpdate() { Update(); }
  void RunLateUpdate() { LateUpdate(); }
  void Teardown();    // end-of-frame destruction
  bool RunsNow() const;  // false in edit mode unless the type runs in the editor

  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  int order_ = 0;
  uint32_t kindBits_ = 0;
  uint64_t seq_ = 0;  // creation order, the stable tie-breaker for execution order
  // Where the engine's pass and starting lists hold (or last held) this
  // component, so leaving them is O(1); checked against the list before use.
  PassList::Slot updateSlot_, lateSlot_;
  size_t startSlot_ = SIZE_MAX;
  int64_t animatedFrame_ = -1;  // the frame MarkAnimated last queued it in
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // registered for start/update (active and enabled)
  // Whether the type overrides Update / LateUpdate: only those are visited.
  bool updates_ = true;
  bool lateUpdates_ = true;
  bool destroyPending_ = false;
  bool tornDown_ = false;
};

// Raise the hooks above; in edit mode only on types that run in the editor.
void NotifyDesignerChanged(Component& component);
void NotifyEditorReset(Component& component);
void NotifyAnimationApplied(Component& component);

// Whether T overrides Update / LateUpdate, read from its declarations: a
// class derived from T names the member, and the member pointer's class is
// the one that declares what was found. An override declared private cannot
// be seen from here; such a type is visited, which costs only a call.
template <class T>
struct PassProbe : T {
  static constexpr bool Updates() {
    if constexpr (requires { &PassProbe::Update; })
      return !std::is_same_v<decltype(&PassProbe::Update), void (Component::*)()>;
    else
      return true;
  }
  static constexpr bool LateUpdates() {
    if constexpr (requires { &PassProbe::LateUpdate; })
      return !std::is_same_v<decltype(&PassProbe::LateUpdate), void (Component::*)()>;
    else
      return true;
  }
};
template <class T>
constexpr bool OverridesUpdate() {
  if constexpr (std::is_final_v<T>) return true;
  else return PassProbe<T>::Updates();
}
template <class T>
constexpr bool OverridesLateUpdate() {
  if constexpr (std::is_final_v<T>) return true;
  else return PassProbe<T>::LateUpdates();
}

}  // namespace eng

#include "engine/core/object.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}
}  // namespace eng
