// Reads scene files: {"objects": [ {object}, ... ]} where an object is
//   {"name": "Panel", "active": true, "tag": "...", "position": [x, y, z],
//    "rotation": [x, y, z], "scale": [x, y, z],
//    "components": [ {"type": "Image", "enabled": true, "<field>": value, ...} ],
//    "children": [ {object}, ... ]}
// Objects and components are all made first, then fields are read, so a
// reference may name any object of the file.
#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_set>

#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/json_parse.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace eng {

// Integers are tested first because is_number() holds for them too: 3 gives "an integer", 3.5 "a
// number".
std::string JsonTypeName(const json& j) {
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_boolean()) return "a bool";
  if (j.is_null()) return "null";
  if (j.is_array()) return "an array";
  return "an object";
}

Engine& LoadContext::engine() const { return scene_->engine(); }

// Leaves by throwing, so code after a failed check may rely on the checked condition without
// returning itself. The message reads like: menu.json: objects[0] "Panel".tag: expected ...
void LoadContext::Fail(const std::string& what) const {
  throw SceneError(file_ + ": " + Place() + ": " + what);
}

// Steps are joined with nothing between them, so a step brings its own dot, brackets or space.
std::string LoadContext::Place() const {
  std::string out;
  for (auto& p : place_) out += p;
  return out.empty() ? "top level" : out;
}

// Only a JSON null gives a null pointer; a path that finds nothing fails the load. Callers can
// therefore take null to mean that no object was given.
Object* LoadContext::ResolveObject(const json& value) {
  if (value.is_null()) return nullptr;
  if (!value.is_string()) Fail("expected an object path, found " + JsonTypeName(value));
  const std::string path = value.get<std::string>();
  Object* o = FindByPath(path);
  if (!o) Fail("no object at path '" + path + "'");
  return o;
}

// The same answer as Scene::Find: roots of one name are tried in order, and
// below a root a path follows the first child of each name.
void LoadContext::IndexPaths() {
  // The index is built once, at the first lookup, and is not refreshed. That works because
  // BuildScene creates all objects before any field is read.
  indexed_ = true;
  if (!scene_) return;
  std::vector<std::pair<Object*, std::string>> stack;
  for (Object* root : scene_->Roots()) {
    // Skipping an object also leaves out everything below it. A name holding '/' could not be told
    // from a path of two steps.
    if (root->IsDestroyed() || root->name.empty() || root->name.find('/') != std::string::npos) continue;
    stack.push_back({root, root->name});
    // One root's tree is finished before the next begins. With two roots "A", the first holding
    // "X" and the second "Y", "A/X" and "A/Y" are both found, while "A" itself means the first.
    while (!stack.empty()) {
      // The entry is moved out before the pop and before children are pushed, since push_back may
      // reallocate the stack.
      auto [o, path] = std::move(stack.back());
      stack.pop_back();
      paths_.emplace(path, o);  // an earlier root of the same name keeps the path
      // Views into the children's own names, which outlive this loop. Destroyed children are
      // skipped before the insert, so they do not use up a name for a live sibling.
      std::unordered_set<std::string_view> seen;
      for (int i = 0; i < o->ChildCount(); ++i) {
        Object* c = o->Child(i);
        if (c->IsDestroyed() || c->name.empty() || c->name.find('/') != std::string::npos) continue;
        if (seen.insert(c->name).second) stack.push_back({c, path + "/" + c->name});
      }
    }
  }
}

Object* LoadContext::FindByPath(const std::string& path) {
  // Without a scene no path leads anywhere, so ResolveObject fails for any text and accepts only
  // null.
  if (!scene_) return nullptr;
  // Paths with empty steps ("A//B", "A/") are rare: the scene answers those.
  if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
    return scene_->Find(path);
  if (!indexed_) IndexPaths();
  auto it = paths_.find(path);
  return it == paths_.end() ? nullptr : it->second;
}

// An exact type match anywhere on the object wins over a derived one: asked for Base on an object
// holding Derived and then Base, this returns the second component.
Component* LoadContext::ResolveComponent(const json& value, const std::type_info& type, const char* typeName) {
  Object* o = ResolveObject(value);
  if (!o) return nullptr;
  for (auto& c : o->Components()) {
    const Component& comp = *c;
    // typeid of a reference to a polymorphic object gives its run-time type, which is what has to
    // be compared here.
    if (std::type_index(typeid(comp)) == std::type_index(type)) return c.get();
  }
  // Derived types count too.
  const TypeInfo* wanted = Registry::Get().Find(std::type_index(type));
  // An unregistered type has no TypeInfo, so only the exact match above can find it, and the error
  // falls back on typeName.
  if (wanted)
    if (Component* c = FindComponent(*o, *wanted)) return c;
  // The value is known to be a text here, because ResolveObject returned an object for it.
  Fail("object '" + value.get<std::string>() + "' has no " + (wanted ? wanted->name : std::string(typeName)));
}

// Here the caller's predicate decides, and the first component it accepts is returned in component
// order. The registry serves only to name the type in the error.
Component* LoadContext::ResolveComponent(const json& value, const std::type_info& type, const char* typeName,
                                         ComponentMatch matches) {
  Object* o = ResolveObject(value);
  if (!o) return nullptr;
  for (auto& c : o->Components())
    if (matches(c.get())) return c.get();
  const TypeInfo* wanted = Registry::Get().Find(std::type_index(type));
  Fail("object '" + value.get<std::string>() + "' has no " + (wanted ? wanted->name : std::string(typeName)));
}

// `out` must have room for n consecutive floats. They are written one by one, so a failure at a
// later element leaves the earlier ones changed.
void ReadFloats(const json& j, LoadContext& ctx, float* out, int n, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) ctx.Fail(std::string("expected ") + what);
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what + ", found " + JsonTypeName(j[i]));
    // Checked before the conversion, because casting a double beyond float's range is undefined.
    CheckRange<float>(j[i], ctx);
    out[i] = j[i].get<float>();
  }
}

// All numbers are checked before the first is written, so `out` is unchanged when this returns
// false.
bool SetFloats(std::span<const double> numbers, float* out, size_t width) {
  if (numbers.size() != width) return false;
  // Written as a negated <= so that NaN, for which every ordering comparison is false, is refused
  // along with infinities and values too large.
  for (double d : numbers)
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  for (size_t i = 0; i < width; ++i) out[i] = static_cast<float>(numbers[i]);
  return true;
}

// Three numbers are Euler angles in degrees, four are x, y, z, w; other counts fail the width
// check in SetFloats. `out` is assigned only on success.
bool NumberSetter<Quat>::Set(Quat& out, std::span<const double> numbers) {
  if (numbers.size() == 3) {
    Vec3 degrees;
    if (!SetFloats(numbers, &degrees.x, 3)) return false;
    out = Quat::Euler(degrees);
    return true;
  }
  Quat raw;
  // The dot product is the squared length, so this refuses lengths below about 1e-6, which cannot
  // be normalized meaningfully. [0, 0, 0, 2] passes and becomes [0, 0, 0, 1].
  if (!SetFloats(numbers, &raw.x, 4) || Quat::Dot(raw, raw) < 1e-12f) return false;
  out = raw.Normalized();
  return true;
}

// Arrays of any size but three, and values that are no array, go on to the four-number read, whose
// error names both accepted forms.
void Codec<Quat>::Read(const json& j, LoadContext& ctx, Quat& q) {
  if (j.is_array() && j.size() == 3) {
    Vec3 degrees;
    ReadFloats(j, ctx, &degrees.x, 3, "[x, y, z]");
    q = Quat::Euler(degrees);
    return;
  }
  Quat raw;
  ReadFloats(j, ctx, &raw.x, 4, "a quaternion [x, y, z, w] or Euler angles [x, y, z]");
  if (Quat::Dot(raw, raw) < 1e-12f) ctx.Fail("a quaternion of length zero is no rotation");
  q = raw.Normalized();
}

std::string PathOf(const Object* object) { return object ? object->Path() : std::string(); }
std::string PathOfComponent(const Component* c) { return c && c->object() ? c->object()->Path() : std::string(); }

namespace {

// The kind comes from the chosen operation, not from the JSON: 3 becomes 3.0f for an operation
// taking a float. For an object argument null is accepted and gives an empty reference.
Arg ReadArg(const json& j, ArgKind kind, LoadContext& ctx) {
  switch (kind) {
    case ArgKind::None:
      if (!j.is_null()) ctx.Fail("the operation takes no argument");
      return {};
    case ArgKind::Bool:
      if (!j.is_boolean()) ctx.Fail("expected a bool argument, found " + JsonTypeName(j));
      return j.get<bool>();
    case ArgKind::Int:
      if (!j.is_number_integer()) ctx.Fail("expected an int argument, found " + JsonTypeName(j));
      CheckRange<int>(j, ctx);
      return j.get<int>();
    case ArgKind::Float:
      if (!j.is_number()) ctx.Fail("expected a float argument, found " + JsonTypeName(j));
      CheckRange<float>(j, ctx);
      return j.get<float>();
    case ArgKind::String:
      if (!j.is_string()) ctx.Fail("expected a text argument, found " + JsonTypeName(j));
      return j.get<std::string>();
    case ArgKind::Object: return Ref<Object>(ctx.ResolveObject(j));
  }
  return {};
}

// The operation of that name that takes what a scene file gives: nothing,
// a bool, an integer (else a float), a number, a text (else an object path).
const OperationInfo* ChooseOverload(const TypeInfo& type, const std::string& name, const json& given) {
  // Listed in order of preference: 5 looks for an overload taking an int and then one taking a
  // float, while 5.5 looks for a float only. Arrays and objects leave the list empty, so nothing
  // is chosen.
  std::vector<ArgKind> kinds;
  if (given.is_null()) kinds = {ArgKind::None};
  else if (given.is_boolean()) kinds = {ArgKind::Bool};
  else if (given.is_number_integer()) kinds = {ArgKind::Int, ArgKind::Float};
  else if (given.is_number()) kinds = {ArgKind::Float};
  else if (given.is_string()) kinds = {ArgKind::String, ArgKind::Object};
  for (ArgKind k : kinds)
    if (const OperationInfo* op = type.FindOperation(name, k)) return op;
  return nullptr;
}

const std::set<std::string> kCallKeys = {"target", "type", "op", "arg", "dynamic"};

}  // namespace

// Calls are collected in a local vector and moved to `out` at the end, so a failure in any of them
// leaves `out` as it was. `eventValue` is the kind of value the event passes to its dynamic calls.
void ReadPersistentCalls(const json& j, LoadContext& ctx, std::vector<PersistentCall>& out, ArgKind eventValue) {
  if (!j.is_array()) ctx.Fail("expected an array of calls, found " + JsonTypeName(j));
  std::vector<PersistentCall> calls;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.Push("[" + std::to_string(i) + "]");
    const json& c = j[i];
    if (!c.is_object()) ctx.Fail("expected a call {\"target\", \"type\", \"op\"}");
    for (auto& [key, _] : c.items())
      if (!kCallKeys.count(key)) ctx.Fail("unknown key '" + key + "' in a call");
    // Presence is tested before the indexing, since operator[] on a const json with a missing key
    // is undefined.
    if (!c.contains("target") || !c.contains("type") || !c.contains("op") || !c["type"].is_string() ||
        !c["op"].is_string())
      ctx.Fail("a call needs \"target\", \"type\" and \"op\"");
    PersistentCall call;
    call.typeName = c["type"].get<std::string>();
    call.operation = c["op"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(call.typeName);
    if (!type) ctx.Fail("unknown component type '" + call.typeName + "'");
    // Found by name alone, this is the fallback when no overload suits the argument; the checks
    // further down then report the mismatch against it.
    const OperationInfo* op = type->FindOperation(call.operation);
    if (!op) ctx.Fail("unknown operation '" + call.operation + "' of " + call.typeName);
    // Operations sharing the name are told apart by the argument given.
    const json none;
    // Both branches are const lvalues, so this binds without a copy. A missing "arg" counts as
    // null, that is, as no argument.
    const json& given = c.contains("arg") ? c["arg"] : none;
    bool dynamic = false;
    // Only a peek, needed to choose the overload. A value that is no bool is left to Codec<bool>
    // below, which reads it with its place pushed.
    if (c.contains("dynamic") && c["dynamic"].is_boolean()) dynamic = c["dynamic"].get<bool>();
    if (const OperationInfo* chosen = dynamic ? type->FindOperation(call.operation, eventValue)
                                              : ChooseOverload(*type, call.operation, given))
      op = chosen;
    Object* target = ctx.ResolveObject(c["target"]);
    if (!target) ctx.Fail("a call needs a target object");
    if (!FindComponent(*target, *type))
      ctx.Fail("object '" + c["target"].get<std::string>() + "' has no " + call.typeName);
    call.target = Ref<Object>(target);
    if (c.contains("dynamic")) {
      ctx.Push(".dynamic");
      Codec<bool>::Read(c["dynamic"], ctx, call.dynamic);
      ctx.Pop();
    }
    if (call.dynamic) {
      // Kinds must match exactly: an event passing an int does not fit an operation that takes
      // only a float, although a fixed 5 in the file would.
      if (op->arg != eventValue)
        ctx.Fail(call.operation + " takes " + ArgKindName(op->arg) + " but the event passes " +
                 ArgKindName(eventValue));
    } else {
      call.arg = ReadArg(c.contains("arg") ? c["arg"] : json(), op->arg, ctx);
    }
    calls.push_back(std::move(call));
    ctx.Pop();
  }
  out = std::move(calls);
}

json WritePersistentCalls(const std::vector<PersistentCall>& calls) {
  json j = json::array();
  for (auto& c : calls) {
    json e = {{"target", PathOf(c.target.get())}, {"type", c.typeName}, {"op", c.operation}};
    if (c.dynamic) e["dynamic"] = true;
    j.push_back(e);
  }
  return j;
}

namespace {

// Roots are at depth 0, so a list at depth 64 is still read and one at 65 fails. Each level opens
// one array and one object, which stays well within kMaxSceneNesting.
constexpr int kMaxDepth = 64;
const std::set<std::string> kObjectKeys = {"name",          "active", "tag",        "position", "rotation",
                                           "localRotation", "scale",  "components", "children"};

// A component whose fields are still to be read. `spec` points into the parsed document, which
// must stay alive and unchanged until Fields() is done; `place` is kept as text because the
// context has left that place by then.
struct PendingFields {
  Component* component;
  const json* spec;
  std::string place;
};

// Builds a scene in two passes: Objects() creates the whole tree and queues each component's JSON,
// then Fields() reads the queue. Fields() must come second, and only once, as it does not empty
// the queue.
class SceneBuilder {
 public:
  SceneBuilder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

  // A null parent makes the list's entries roots of the scene. Recursion runs through OneObject,
  // which passes depth + 1 for children.
  void Objects(const json& list, Object* parent, int depth) {
    if (!list.is_array()) ctx_.Fail("expected an array of objects, found " + JsonTypeName(list));
    if (depth > kMaxDepth) ctx_.Fail("objects nested deeper than " + std::to_string(kMaxDepth));
    for (size_t i = 0; i < list.size(); ++i) {
      ctx_.Push((depth == 0 ? "objects[" : ".children[") + std::to_string(i) + "]");
      OneObject(list[i], parent, depth);
      ctx_.Pop();
    }
  }

  void Fields() {
    for (auto& p : pending_) {
      ctx_.Push(p.place);
      const TypeInfo* type = p.component->Type();
      // Holds the field descriptions rather than the keys, so a current and a former name that
      // lead to the same field are seen as one.
      std::vector<const FieldInfo*> seen;  // a field and its former name both given
      for (auto& [key, value] : p.spec->items()) {
        // These two keys were used when the component was created and are not reflected fields.
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = type->FindField(key);
        if (!f) ctx_.Fail("unknown field '" + key + "' of " + type->name);
        if (std::find(seen.begin(), seen.end(), f) != seen.end())
          ctx_.Fail("field '" + f->name + "' of " + type->name + " given twice (once by a former name)");
        seen.push_back(f);
        ctx_.Push("." + key);
        f->read(*p.component, value, ctx_);
        ctx_.Pop();
      }
      ctx_.Pop();
    }
  }

 private:
  void OneObject(const json& spec, Object* parent, int depth) {
    if (!spec.is_object()) ctx_.Fail("expected an object, found " + JsonTypeName(spec));
    for (auto& [key, _] : spec.items())
      if (!kObjectKeys.count(key)) ctx_.Fail("unknown key '" + key + "'");
    if (!spec.contains("name") || !spec["name"].is_string()) ctx_.Fail("an object needs a \"name\" text");
    std::string name = spec["name"].get<std::string>();
    // Paths are split at '/', so such a name could not be reached by a reference.
    if (name.empty() || name.find('/') != std::string::npos) ctx_.Fail("object names are not empty and hold no '/'");
    ctx_.Push(" \"" + name + "\"");
    Object* o = parent ? parent->CreateChild(name) : scene_.CreateRoot(name);
    bool active = true;
    Member<bool>(spec, "active", active);
    // Set before components and children are added, so they join an object whose own active flag
    // is already settled.
    o->SetActive(active);
    Member<std::string>(spec, "tag", o->tag);
    Transforms(spec, o->transform);
    if (spec.contains("components")) Components(spec["components"], o);
    if (spec.contains("children")) Objects(spec["children"], o, depth + 1);
    ctx_.Pop();
  }

  // "rotation" is Euler angles in degrees; "localRotation" a quaternion or
  // Euler angles. Both at once would leave one silently unused.
  void Transforms(const json& spec, Transform& t) {
    // Starts from the current values, so a missing "position" or "scale" keeps what the new object
    // has.
    Vec3 position = t.localPosition(), scale = t.localScale();
    Member<Vec3>(spec, "position", position);
    Member<Vec3>(spec, "scale", scale);
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    if (spec.contains("rotation") && spec.contains("localRotation"))
      ctx_.Fail("give \"rotation\" or \"localRotation\", not both");
    if (spec.contains("rotation")) {
      Vec3 euler;
      Member<Vec3>(spec, "rotation", euler);
      t.SetLocalEulerAngles(euler);
    } else if (spec.contains("localRotation")) {
      Quat q;
      Member<Quat>(spec, "localRotation", q);
      t.SetLocalRotation(q);
    }
  }

  // Reads an optional member of an object or component entry, at its own place.
  template <class T>
  void Member(const json& spec, const char* key, T& out) {
    // A missing member leaves `out` alone, so callers put the default there first.
    auto it = spec.find(key);
    if (it == spec.end()) return;
    ctx_.Push(std::string(".") + key);
    Codec<T>::Read(*it, ctx_, out);
    ctx_.Pop();
  }

  void Components(const json& list, Object* o) {
    if (!list.is_array()) ctx_.Fail("expected an array of components, found " + JsonTypeName(list));
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string step = ".components[" + std::to_string(i) + "]";
      ctx_.Push(step);
      const json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        ctx_.Fail("a component needs a \"type\" text");
      const std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = Registry::Get().Find(typeName);
      if (!type) ctx_.Fail("unknown component type '" + typeName + "'");
      if (!type->create) ctx_.Fail("component type '" + typeName + "' cannot be created");
      Component* comp = o->AddComponent(*type);
      bool enabled = true;
      Member<bool>(c, "enabled", enabled);
      comp->SetEnabled(enabled);
      // Reading waits because a field may name an object further down the file. `c` refers to the
      // element inside the document, not to a copy, so its address stays valid after this loop.
      pending_.push_back({comp, &c, ctx_.Place() + " (" + typeName + ")"});
      ctx_.Pop();
    }
  }

  Scene& scene_;
  LoadContext& ctx_;
  std::vector<PendingFields> pending_;
};

}  // namespace

// Turns parse errors into SceneError, so callers deal with one error type. The document is const
// and shared, so it can be kept and built from again.
std::shared_ptr<const json> ParseSceneText(const std::string& text, const std::string& file) {
  try {
    return std::make_shared<const json>(ParseJson(text, SceneManager::kMaxSceneNesting));
  } catch (const JsonError& e) {  // syntax, duplicate keys, numbers too large for a double
    throw SceneError(file + ": not valid JSON: " + e.what());
  }
}

// The scene belongs to this function until it is returned, so any failure destroys the half-built
// scene. `doc` has to outlive only this call. The result is not marked as loaded here, and a file
// without "objects" gives an empty scene.
std::unique_ptr<Scene> BuildScene(Engine& engine, const std::string& name, const json& doc, const std::string& file) {
  auto scene = std::make_unique<Scene>(engine, name);
  LoadContext ctx(file, scene.get());
  if (!doc.is_object()) ctx.Fail("a scene file holds one JSON object");
  for (auto& [key, _] : doc.items())
    if (key != "objects") ctx.Fail("unknown key '" + key + "'");
  SceneBuilder builder(*scene, ctx);
  if (auto it = doc.find("objects"); it != doc.end()) builder.Objects(*it, nullptr, 0);
  builder.Fields();
  return scene;
}

}  // namespace eng
