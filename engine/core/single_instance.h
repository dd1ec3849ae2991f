#pragma once
// The claimed-when-created rule of per-world single instances, on the slots
// of engine/core/singletons.h.
#include "engine/core/engine.h"
#include "engine/core/singletons.h"

namespace eng {

// The claim of a component made in its Awake: true when it is (now) its
// world's instance of T; false when another holds the slot, in which case
// its scene object has been destroyed and the caller should stop.
template <class T>
bool ClaimSingleInstance(T& self) {
  Singletons& slots = self.engine().singletons();
  if (T* first = slots.template Get<T>(); first && first != &self) {
    Destroy(self.object());
    return false;
  }
  slots.Set(&self);
  return true;
}

template <class T>
void ReleaseSingleInstance(T& self) {
  if (auto* e = self.EngineIfAny()) e->singletons().Release(&self);
}

}  // namespace eng
