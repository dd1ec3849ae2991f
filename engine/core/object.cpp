/*
 * Keeps the tree of objects: who owns whom, what is active, and how subtrees are moved, searched,
 * copied and torn down. A parent owns its children and components, while a root is held by its
 * scene. SetActive, Adopt and DestroyTree all pass through RefreshActive, which pushes a change of
 * state down the tree and runs the component callbacks. Those callbacks may alter the tree, so the
 * walks use indices or snapshots and check the state again. Destroy only queues on the engine;
 * DestroyTree does the teardown.
 */
#include "engine/core/object.h"

#include <string_view>

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace eng {

Object::Object(std::string n) : name(std::move(n)), transform(this) {}

// The object must be in a scene. Code that may run outside one uses EngineIfAny(), which gives
// null there.
Engine& Object::engine() const {
  assert(scene_ && "object in no scene");
  return scene_->engine();
}

Engine* Object::EngineIfAny() const { return scene_ ? &scene_->engine() : nullptr; }

Object::~Object() {
  // Children and components go with their object; by now their callbacks ran.
  components_.clear();
  // Components went first, so their destructors still find the child objects in place.
  children_.clear();
}

void Object::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  // For a root, the scene's loaded state stands in for a parent. Under an inactive parent only the
  // object's own flag changes, and it takes effect when the parent becomes active.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLoaded());
  RefreshActive(parentActive);
}

void Object::RefreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive && !destroyPending_;
  // An unchanged object ends the walk, since its subtree already agrees with it. A child switched
  // off by itself therefore hears nothing when its parent toggles.
  if (now == activeInHierarchy_) return;
  // Set before the callbacks run, so a SetActive made inside one compares against the new state.
  activeInHierarchy_ = now;
  // Indices, not iterators: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_ != now) return;  // a callback switched us back
    if (now) components_[i]->Activate();
    else components_[i]->Deactivate();
  }
  if (children_.empty()) return;
  // A snapshot: an Awake may move its object to another parent, which would
  // shift the indices; a child that has left is its new parent's business.
  for (Object* child : Children()) {
    // A callback that switched this object back has already walked the children itself; going on
    // would undo its work.
    if (activeInHierarchy_ != now) return;
    if (child->parent_ == this) child->RefreshActive(now);
  }
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// Counts among the parent's children or the scene's roots. An object with neither reports 0, the
// same as a first sibling.
int Object::SiblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
  } else if (scene_) {
    auto roots = scene_->Roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == this) return static_cast<int>(i);
  }
  return 0;
}

Object* Object::CreateChild(std::string childName, int index) {
  auto child = std::make_unique<Object>(std::move(childName));
  Object* raw = child.get();
  Adopt(std::move(child), index);
  return raw;
}

// A whole subtree shares one scene, so the change goes down to every descendant.
void Object::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetScene(scene);
}

void Object::Adopt(std::unique_ptr<Object> child, int index) {
  Object* raw = child.get();
  // Parent and scene are set before RefreshActive below, because components activated there may
  // ask for their engine.
  raw->parent_ = this;
  raw->SetScene(scene_);
  // A negative or too large index means append.
  if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
  children_.insert(children_.begin() + index, std::move(child));
  // Comes last, once the child is in the list. A child moved from one active parent to another
  // sees no change here, so no callbacks run.
  raw->RefreshActive(activeInHierarchy_);
}

// Hands ownership to the caller; dropping the result deletes the object. In the parent branch the
// scene and active state are left as they were, for Adopt to settle.
std::unique_ptr<Object> Object::Detach() {
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
  }
  if (scene_) return scene_->Detach(this);
  return nullptr;
}

void Object::SetParent(Object* newParent, int index, bool keepWorldPose) {
  // The same parent with an explicit index still goes through, which is how siblings are
  // reordered.
  if (newParent == parent_ && index < 0) return;
  // Moved out of its doomed tree it would never be freed, and the teardown
  // walking that tree would lose its place.
  if (destroyPending_) {
    Log::Warning("Cannot move an object that is being destroyed", this);
    return;
  }
  // Starts at the new parent itself, so parenting an object to itself is refused too.
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("Cannot parent an object under its own descendant", this);
      return;
    }
  // A null parent makes the object a root of its current scene.
  Scene* targetScene = newParent ? newParent->scene_ : scene_;
  // The world pose has to be read before Detach, while the old parent chain still exists.
  const Vec3 worldPosition = transform.position();
  const Quat worldRotation = transform.rotation();
  const Vec3 worldScale = transform.lossyScale();
  std::unique_ptr<Object> self = Detach();
  // Null means that neither a parent nor a scene held the object, so there is no ownership to pass
  // on.
  if (!self) return;
  if (newParent) {
    newParent->Adopt(std::move(self), index);
  } else if (targetScene) {
    targetScene->Adopt(std::move(self), index);
  }
  transform.ParentChanged();
  if (keepWorldPose) {
    const Vec3 parentScale = newParent ? newParent->transform.lossyScale() : Vec3{1, 1, 1};
    // World scale 2 under a parent scale of 4 becomes local 0.5. A zero parent scale cannot be
    // divided out, so the world value is kept.
    auto ratio = [](float w, float p) { return p != 0 ? w / p : w; };
    transform.SetLocalScale({ratio(worldScale.x, parentScale.x), ratio(worldScale.y, parentScale.y),
                             ratio(worldScale.z, parentScale.z)});
    transform.SetRotation(worldRotation);
    transform.SetPosition(worldPosition);
  }
}

Object* Object::Find(std::string_view path) const {
  // Walked in place: components look bones and targets up every frame, and
  // a stream per call cost more than the walk.
  const Object* current = this;
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    // Without a slash, substr takes all that is left, which is the last part.
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Empty parts are skipped, so "/a//b/" means "a/b" and an empty path returns this object.
    if (part.empty()) continue;
    const Object* next = nullptr;
    // The first living child of that name wins and there is no backtracking: if it lacks the next
    // part, the result is null even when a later namesake has it.
    for (auto& c : current->children_)
      if (c->name == part && !c->destroyPending_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Object*>(current);
}

// Reads the path from its end while climbing the parents, so siblings are never searched. For
// "arm/hand" it compares "hand" with this object, "arm" with its parent, and then expects `root`.
// Unlike Find, it also accepts a later sibling with the same name.
bool Object::IsAt(const Object& root, std::string_view path) const {
  const Object* o = this;
  size_t end = path.size();
  for (;;) {
    while (end > 0 && path[end - 1] == '/') --end;
    // The path is used up, so this must be the root; the root's own name is never compared.
    if (end == 0) return o == &root;
    const size_t slash = path.rfind('/', end - 1);
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    if (!o || o == &root || o->IsDestroyed() || o->name != path.substr(start, end - start)) return false;
    o = o->Parent();
    end = start;
  }
}

// Begins with the topmost object's own name, whereas Find expects a path that starts below the
// object it is called on.
std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

void Object::Walk(const std::function<void(Object&)>& visit) {
  visit(*this);
  // The size is read again each round, so children appended during a visit are visited too.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  const Component& dynamicType = *c;
  // typeid on a reference to the base yields the derived class, the key of the registry. An
  // unregistered type leaves type_ null and gets order 0.
  c->type_ = Registry::Get().Find(std::type_index(typeid(dynamicType)));
  c->order_ = c->type_ ? c->type_->Order() : 0;
  if (c->type_) {
    c->updates_ = c->type_->updates;
    c->lateUpdates_ = c->type_->lateUpdates;
  }
  // Outside a scene there is no engine to number the component.
  if (Engine* e = EngineIfAny()) c->seq_ = e->NextComponentSeq();
  components_.push_back(std::move(component));
  kinds_ |= c->kindBits_;
  // Activation waits until type, order, kinds and list entry are in place, since callbacks may
  // rely on them.
  if (activeInHierarchy_) c->Activate();
  return c;
}

void Object::RefreshKinds() {
  // Two components can share a bit, so removing one cannot simply clear its bits; the union is
  // rebuilt.
  kinds_ = 0;
  for (auto& c : components_) kinds_ |= c->kindBits_;
}

Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("Cannot add component of abstract type " + type.name, this);
    return nullptr;
  }
  return AttachComponent(type.create());
}

void Object::DestroyTree() {
  // Set first: RefreshActive then computes inactive whatever a callback asks for, so nothing can
  // switch the object on again.
  destroyPending_ = true;
  RefreshActive(false);  // disables what was live
  // Indices, not iterators: OnDestroy may add components or children, and
  // those go down with the object too.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->Teardown();
  // Children follow after this object's components, and Kill comes once the whole subtree is done.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->DestroyTree();
  Kill();
}

// ---------------------------------------------------------------------------

std::unique_ptr<Object> Object::CloneTree(const Object& src, RefRemap& remap, std::vector<Component*>& made,
                                          Engine* engine) {
  auto copy = std::make_unique<Object>(src.name);
  copy->tag = src.tag;
  copy->transform.CopyLocal(src.transform);
  // Written directly, without a refresh: the copy is in no scene yet, and no component may
  // activate before its references are remapped.
  copy->activeSelf_ = src.activeSelf_;
  // Records original to copy, for objects here and components below, so references can be
  // redirected later.
  remap.map[&src] = copy.get();
  for (auto& c : src.components_) {
    if (c->destroyPending_) continue;
    const TypeInfo* type = c->Type();
    if (!type || !type->clone) {
      Log::Error("A component of this object cannot be copied and is left out of the clone", &src);
      continue;
    }
    std::unique_ptr<Component> cc = type->clone(*c);
    // Repeats the setup of AttachComponent by hand, leaving out the activation.
    cc->object_ = copy.get();
    cc->type_ = type;
    cc->order_ = c->order_;
    cc->updates_ = c->updates_;
    cc->lateUpdates_ = c->lateUpdates_;
    if (engine) cc->seq_ = engine->NextComponentSeq();
    remap.map[c.get()] = cc.get();
    made.push_back(cc.get());
    copy->kinds_ |= cc->kindBits_;
    copy->components_.push_back(std::move(cc));
  }
  for (auto& child : src.children_) {
    if (child->destroyPending_) continue;
    auto cc = CloneTree(*child, remap, made, engine);
    // Only the parent link is set here; Adopt later gives the whole copy its scene.
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

Object* Instantiate(const Object& original, Object* parent) {
  RefRemap remap;
  std::vector<Component*> made;
  std::unique_ptr<Object> copy = Object::CloneTree(original, remap, made, original.EngineIfAny());
  // Needs the complete map, since a field may refer to an object copied later. Type() is not null
  // here because CloneTree leaves untyped components out of `made`.
  for (Component* c : made)
    for (const FieldInfo* f : c->Type()->AllFields())
      if (f->remap) f->remap(*c, remap);
  Object* raw = copy.get();
  if (parent) {
    // Adopting may activate the copy, so it comes after the remapping and callbacks see the new
    // references.
    parent->Adopt(std::move(copy), -1);
  } else if (Scene* scene = original.GetScene()) {
    // Without a parent the copy becomes a root of the original's scene, even if the original is a
    // child.
    scene->Adopt(std::move(copy), -1);
  } else {
    Log::Error("Cannot clone an object that is in no scene", &original);
    return nullptr;
  }
  return raw;
}

// Null and objects already being torn down are ignored. The object stays in the tree after this
// call, until the queue is processed.
void Destroy(Object* object) {
  if (!object || object->destroyPending_) return;
  if (Engine* e = object->EngineIfAny()) e->QueueDestroy(object);
}

void Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  if (Engine* e = component->EngineIfAny()) e->QueueDestroy(component);
}

}  // namespace eng
