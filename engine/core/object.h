#pragma once
// Scene objects: a named, tagged node with an active flag, a transform,
// ordered children and components. Objects are owned by their parent (or by
// their scene, for roots); components are owned by their object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace eng {

class Component;
class Engine;
class Scene;
struct TypeInfo;
struct RefRemap;
template <class T>
constexpr bool OverridesUpdate();  // component.h
template <class T>
constexpr bool OverridesLateUpdate();

class Object : public Entity {
 public:
  explicit Object(std::string name = "Object");
  ~Object() override;
  Object(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform;
  // Marks for objects that code makes while a scene runs (a recorder's
  // helper, say): left out of the hierarchy an editor or tool lists, and
  // never written when the scene is saved, with all beneath them.
  bool hiddenInHierarchy = false;
  bool notSaved = false;

  // Activation. ActiveSelf is the object's own flag; ActiveInHierarchy also
  // needs every ancestor active and the object to sit in a loaded scene.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  Object* Parent() const { return parent_; }
  Scene* GetScene() const { return scene_; }
  // The world of the object's scene. Every object made through a scene, a
  // parent or Instantiate has one; a free-standing Object has none.
  Engine& engine() const;
  Engine* EngineIfAny() const override;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Null when `index` is out of range.
  Object* Child(int index) const {
    return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)].get() : nullptr;
  }
  std::vector<Object*> Children() const;
  int SiblingIndex() const;
  // Creates a new child at the end (or at `index`).
  Object* CreateChild(std::string childName, int index = -1);
  // Moves this object under a new parent (null: to the scene roots). Its
  // local position, rotation and scale are kept, or with `keepWorldPose`
  // changed so that it stays where it is in the world.
  void SetParent(Object* newParent, int index = -1, bool keepWorldPose = false);
  // Finds a descendant by a relative path "A/B/C" of names; null when missing.
  Object* Find(std::string_view path) const;
  // True when this object is still where `root.Find(path)` found it: each
  // name of the path, read from its end, is the name of the next object up,
  // and the walk ends at `root`. Cheaper than a new Find, for what caches it.
  bool IsAt(const Object& root, std::string_view path) const;
  // "Root/Child/Grandchild": the path a scene file uses to name this object.
  std::string Path() const;
  // Depth-first walk of this object and its descendants, inactive included.
  void Walk(const std::function<void(Object&)>& visit);
  bool IsDestroyed() const { return destroyPending_; }

  // Components.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    // Unregistered types have no registry entry to say which passes they need.
    c->updates_ = OverridesUpdate<T>();
    c->lateUpdates_ = OverridesLateUpdate<T>();
    return static_cast<T*>(AttachComponent(std::move(c)));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // The kind bits of all its components OR-ed (Component::KindBits), so a
  // walk skips an object that has nothing of the kind it looks for.
  uint32_t ComponentKinds() const { return kinds_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = Usable<T>(c.get())) return t;
    return nullptr;
  }
  // Its components that carry any of the `kind` bits (Component::KindBits),
  // in order, skipping those being destroyed: a bit test instead of a cast,
  // and nothing to do for an object without such a component.
  template <class T, class Fn>
  void ForEachOfKind(uint32_t kind, Fn fn) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = Usable<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first, in hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) {
    std::vector<T*> out;
    Walk([&](Object& o) {
      if (!includeInactive && !o.ActiveInHierarchy()) return;
      for (auto& c : o.components_)
        if (auto* t = Usable<T>(c.get())) out.push_back(t);
    });
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;
  friend Object* Instantiate(const Object&, Object*);
  friend void Destroy(Object*);

  template <class T>
  static T* Usable(Component* c);
  void RefreshActive(bool parentActive);
  void SetScene(Scene* scene);
  std::unique_ptr<Object> Detach();
  void Adopt(std::unique_ptr<Object> child, int index);
  void DestroyTree();  // end-of-frame teardown: disable, destroy callbacks
  void RefreshKinds();
  static std::unique_ptr<Object> CloneTree(const Object& src, RefRemap& remap, std::vector<Component*>& made,
                                           Engine* engine);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  uint32_t kinds_ = 0;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Clones an object and its subtree under `parent` (null: beside the original
// at the scene root). References inside the clone to objects and components
// of the cloned subtree are pointed at their copies.
Object* Instantiate(const Object& original, Object* parent);

// Destruction is deferred to the end of the frame; references read as missing
// from then on. Destroying an object while one of its own components is being
// created takes effect at once: it gets no start and no update.
void Destroy(Object* object);
void Destroy(Component* component);

}  // namespace eng

#include "engine/core/component.h"

namespace eng {
template <class T, class Fn>
void Object::ForEachOfKind(uint32_t kind, Fn fn) const {
  if (!(kinds_ & kind)) return;
  for (const auto& c : components_)
    if ((c->KindBits() & kind) && !c->IsDestroyed()) fn(static_cast<T&>(*c));
}
template <class T>
T* Object::Usable(Component* c) {
  if (!c || c->destroyPending_) return nullptr;
  return dynamic_cast<T*>(c);
}
}  // namespace eng
