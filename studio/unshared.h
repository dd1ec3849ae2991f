#pragma once
// Run-time state that a cloned component starts without: copying gives a
// fresh default value, so a clone never holds (and stops) the original's
// routines.
namespace studio {

template <class T>
class Unshared {
 public:
  Unshared() = default;
  Unshared(const Unshared&) {}
  Unshared& operator=(const Unshared&) { return *this; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }

 private:
  T value_{};
};

}  // namespace studio
