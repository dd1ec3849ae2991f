#pragma once
// Identity and weak handles for everything that lives in a scene.
//
// Every object and component has an id that is never reused and a shared
// token that dies with it. A Ref<T> holds the token, so a reference to
// something destroyed reads as missing instead of dangling.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/block_pool.h"

namespace eng {

class Engine;

struct LifeToken {
  bool alive = true;
};

class Entity {
 public:
  uint64_t Id() const { return id_; }
  bool Alive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  // The world the entity lives in; null for one that is in no scene (a
  // free-standing object, a clone not yet placed).
  virtual Engine* EngineIfAny() const { return nullptr; }

  // From the block pool: things of one type made in a row sit together. The
  // destructor is virtual, so a delete through the base frees the size made.
  static void* operator new(std::size_t size) { return PoolAllocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { PoolRelease(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  // The unsized form: clang declares the sized global one only with
  // -fsized-deallocation.
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

 protected:
  Entity();
  // A copy is a new entity: fresh id, fresh token.
  Entity(const Entity&);
  Entity& operator=(const Entity&) = delete;
  virtual ~Entity();
  void Kill() { token_->alive = false; }

 private:
  uint64_t id_;
  std::shared_ptr<LifeToken> token_;
};

// Weak reference to an entity; reads as null once the entity is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->Token() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // True when the reference was set but its target has since been destroyed.
  bool Dangling() const { return token_ && !token_->alive; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
