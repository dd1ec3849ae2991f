#pragma once
// Per-world single instances: at most one registered component of a type in
// an engine, reached through `engine.singletons()`.
//
// Two rules are built from the same slots:
//   - claimed when created: the first one claims the slot in its Awake; a
//     later one finds it taken and destroys the scene object it sits on, while
//     the first stays registered. A component leaving (OnDestroy) clears the
//     slot only if the slot refers to it.
//       void Awake() override { if (!eng::ClaimSingleInstance(*this)) return; ... }
//       void OnDestroy() override { eng::ReleaseSingleInstance(*this); }
//   - registered when enabled: the component takes the slot with Set() when
//     enabled, after deciding itself what to do when it is held by another
//     (Get() tells), and may fall back on FindObjectOfType over the loaded
//     scenes while none is registered.
// Slots hold weak references, so a destroyed instance reads as none.
#include <typeindex>
#include <unordered_map>

#include "engine/core/entity.h"

namespace eng {

class Component;

class Singletons {
 public:
  // The registered instance of T, or null.
  template <class T>
  T* Get() const {
    auto it = slots_.find(typeid(T));
    return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Registers `instance` (null clears), replacing whatever was there.
  template <class T>
  void Set(T* instance) {
    slots_[typeid(T)] = Ref<Component>(instance);
  }
  // Clears the slot only if it holds `instance`.
  template <class T>
  void Release(const T* instance) {
    auto it = slots_.find(typeid(T));
    if (it != slots_.end() && it->second.get() == instance) slots_.erase(it);
  }

 private:
  std::unordered_map<std::type_index, Ref<Component>> slots_;
};

}  // namespace eng
