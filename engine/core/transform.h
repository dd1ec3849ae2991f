#pragma once
// Where an object sits: position, rotation and scale relative to its parent
// (or to the world for a scene root). Every object has one, as
// `object->transform`; bones, cameras, lights and props are plain objects.
//
// The world matrix is computed when first read and kept until the object,
// one of its ancestors or its place in the tree changes. Marking stops at a
// transform already marked: a dirty transform's descendants are all dirty,
// so moving a root with a big tree under it costs one walk, not one per move.
// The cache is not locked: read and write transforms from the main thread.
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Object;

// Told when a watched transform's world pose may have changed: once when it
// goes from read to dirty. Reading the transform again (position(),
// localToWorld(), ...) re-arms the call, so a watcher that reads what it
// needs on every call hears of every later change, and a transform moved
// many times between two reads calls once.
class TransformWatcher {
 public:
  virtual void TransformChanged() = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(Object* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  // Takes the local position, rotation and scale of another transform.
  void CopyLocal(const Transform& other);

  Object* object() const { return owner_; }
  // The parent object's transform; null for a scene root.
  Transform* parent() const;

  // Relative to the parent.
  Vec3 localPosition() const { return position_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return rotation_; }
  void SetLocalRotation(Quat q);
  // Degrees. The angles last set are given back as they were set (90 stays
  // 90, -90 stays -90) until the rotation is changed another way.
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s);

  // In the world.
  Vec3 position() const { return localToWorld().Translation(); }
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // The product of the scales up the chain; exact while no rotated parent
  // has a non-uniform scale.
  Vec3 lossyScale() const;

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().Inverse(); }

  // Local space to world space and back: points take position, rotation and
  // scale; directions only the rotation (length kept); vectors rotation and scale.
  Vec3 TransformPoint(Vec3 p) const { return localToWorld().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocal().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return localToWorld().MultiplyVector(v); }
  Vec3 InverseTransformVector(Vec3 v) const { return worldToLocal().MultiplyVector(v); }

  // The world axes of this object.
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  // Turns the object so that its forward axis points at `target` (a world
  // point) and its up axis is as close to `up` as it can be. Nothing turns
  // when the target is where the object is.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  // Called by the hierarchy when this object moved to another parent.
  void ParentChanged() { MarkDirty(); }

  // Watchers of this transform's world pose (see TransformWatcher). A
  // watcher must stop watching before it goes; adding one twice adds it once.
  void AddWatcher(TransformWatcher* watcher);
  void RemoveWatcher(TransformWatcher* watcher);

 private:
  void MarkDirty();
  void Refresh() const;

  Object* owner_;
  Vec3 position_;
  Quat rotation_;
  Vec3 scale_{1, 1, 1};
  Vec3 euler_;
  bool eulerSet_ = false;  // euler_ is the rotation as last given in degrees

  mutable Mat4 world_;
  mutable Quat worldRotation_;
  mutable bool dirty_ = true;
  std::vector<TransformWatcher*> watchers_;  // usually empty
};

}  // namespace eng
