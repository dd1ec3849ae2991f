/*
 * Local setters store the pose relative to the parent and mark the subtree dirty; world values are
 * computed only when a getter reaches Refresh, which pulls the parent's matrix and rotation up the
 * chain first. World setters convert into the parent's space and then go through the local ones.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng {

Transform* Transform::parent() const {
  Object* p = owner_ ? owner_->Parent() : nullptr;
  return p ? &p->transform : nullptr;
}

void Transform::CopyLocal(const Transform& other) {
  position_ = other.position_;
  rotation_ = other.rotation_;
  scale_ = other.scale_;
  euler_ = other.euler_;
  eulerSet_ = other.eulerSet_;
  MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  position_ = p;
  MarkDirty();
}

// Dropping eulerSet_ makes localEulerAngles derive its answer from the new quaternion instead of
// returning stale degrees.
void Transform::SetLocalRotation(Quat q) {
  rotation_ = q.Normalized();
  eulerSet_ = false;
  MarkDirty();
}

Vec3 Transform::localEulerAngles() const { return eulerSet_ ? euler_ : rotation_.EulerAngles(); }

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  rotation_ = Quat::Euler(degrees);
  euler_ = degrees;
  eulerSet_ = true;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  scale_ = s;
  MarkDirty();
}

void Transform::SetPosition(Vec3 p) {
  const Transform* up = parent();
  SetLocalPosition(up ? up->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(Quat q) {
  const Transform* up = parent();
  // World rotation is parent * local, so the parent's inverse goes on the left: under a parent
  // yawed 30 degrees, a world yaw of 90 is stored as 60.
  SetLocalRotation(up ? up->rotation().Inverse() * q.Normalized() : q);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = scale_;
  for (const Transform* t = parent(); t; t = t->parent()) s = Vec3::Scale(s, t->scale_);
  return s;
}

const Mat4& Transform::localToWorld() const {
  Refresh();
  return world_;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  const Vec3 forward = target - position();
  if (forward.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(forward, up));
}

void Transform::AddWatcher(TransformWatcher* watcher) {
  if (watcher && std::find(watchers_.begin(), watchers_.end(), watcher) == watchers_.end())
    watchers_.push_back(watcher);
}

void Transform::RemoveWatcher(TransformWatcher* watcher) {
  std::erase(watchers_, watcher);
}

void Transform::MarkDirty() {
  if (dirty_) return;
  // The flag is set before the watchers run, so one that reads the pose gets a fresh one and
  // clears the flag again.
  dirty_ = true;
  for (TransformWatcher* w : watchers_) w->TransformChanged();
  if (!owner_) return;
  for (int i = 0, n = owner_->ChildCount(); i < n; ++i) owner_->Child(i)->transform.MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  const Mat4 local = Mat4::TRS(position_, rotation_, scale_);
  if (const Transform* up = parent()) {
    world_ = up->localToWorld() * local;
    // Renormalizing at each level keeps rounding errors from growing down a deep chain.
    worldRotation_ = (up->rotation() * rotation_).Normalized();
  } else {
    world_ = local;
    worldRotation_ = rotation_;
  }
  dirty_ = false;
}

}  // namespace eng
