#include "app/tool_scene_edit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"

namespace app {

namespace {
using ojson = nlohmann::ordered_json;

ojson Ordered(const eng::json& j) { return ojson::parse(j.dump()); }

// The shortest decimal that reads back as the same float: -2.2, not
// -2.200000047683716; and no negative zero.
double Short(float f) {
  if (f == 0) return 0;
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

ojson Vec(eng::Vec3 v) { return ojson::array({Short(v.x), Short(v.y), Short(v.z)}); }

std::map<std::string, eng::json> Fields(const eng::Component& c) {
  std::map<std::string, eng::json> out;
  if (const eng::TypeInfo* type = c.Type())
    for (const eng::FieldInfo* f : type->AllFields()) out[f->name] = f->write(c);
  return out;
}
}  // namespace

struct EditableScene::ObjectState {
  ojson node;  // as in the file
  std::string name, tag;
  bool active;
  eng::Vec3 position, euler, scale;
  std::vector<const eng::Component*> components;  // in file order
};

struct EditableScene::ComponentState {
  ojson node;
  std::map<std::string, eng::json> fields;
};

EditableScene::EditableScene(eng::Engine& engine, std::filesystem::path file) : file_(std::move(file)) {
  const eng::FileText read = eng::ReadFileText(file_, eng::SceneManager::kMaxSceneFileBytes);
  if (!read) throw ToolError(read.error);
  try {
    doc_ = ojson::parse(read.text);
  } catch (const ojson::exception& e) {
    throw ToolError(file_.string() + ": not a JSON document: " + e.what());
  }
  try {
    scene_ = &engine.scenes().LoadSceneFromText(file_.stem().string(), read.text, file_.string());
  } catch (const eng::SceneError& e) {
    throw ToolError(e.what());
  }
  const ojson& roots = doc_["objects"];
  const std::vector<eng::Object*> loaded = scene_->Roots();
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (i < roots.size()) Remember(*loaded[i], roots[i]);
    else MarkGenerated(*loaded[i]);
  }
}

EditableScene::~EditableScene() = default;

void EditableScene::Remember(eng::Object& object, const ojson& node) {
  auto state = std::make_unique<ObjectState>();
  state->node = node;  // its children and components are rebuilt in place
  state->name = object.name;
  state->tag = object.tag;
  state->active = object.ActiveSelf();
  state->position = object.transform.localPosition();
  state->euler = object.transform.localEulerAngles();
  state->scale = object.transform.localScale();
  const auto& components = object.Components();
  const ojson empty = ojson::array();
  const ojson& specs = node.contains("components") ? node["components"] : empty;
  for (size_t i = 0; i < components.size() && i < specs.size(); ++i) {
    auto c = std::make_unique<ComponentState>();
    c->node = specs[i];
    c->fields = Fields(*components[i]);
    state->components.push_back(components[i].get());
    components_[components[i].get()] = std::move(c);
  }
  for (size_t i = specs.size(); i < components.size(); ++i) generated_.insert(components[i].get());
  objects_[&object] = std::move(state);
  const std::vector<eng::Object*> children = object.Children();
  const ojson& childSpecs = node.contains("children") ? node["children"] : empty;
  for (size_t i = 0; i < children.size(); ++i) {
    if (i < childSpecs.size()) Remember(*children[i], childSpecs[i]);
    else MarkGenerated(*children[i]);
  }
}

void EditableScene::MarkGenerated(eng::Object& object) {
  object.Walk([this](eng::Object& o) {
    generated_.insert(&o);
    for (const auto& c : o.Components()) generated_.insert(c.get());
  });
}

ojson EditableScene::ComponentNode(eng::Component& component, std::vector<std::string>& changes) {
  const std::string where = eng::PathOf(component.object()) + ":" + (component.Type() ? component.Type()->name : "?");
  auto it = components_.find(&component);
  const std::map<std::string, eng::json> now = Fields(component);
  if (it == components_.end()) {
    ojson node = {{"type", component.Type() ? component.Type()->name : std::string()}};
    for (const auto& [name, value] : now) node[name] = Ordered(value);
    changes.push_back("+ " + where);
    return node;
  }
  ojson node = it->second->node;
  for (const auto& [name, value] : now) {
    const auto before = it->second->fields.find(name);
    if (before != it->second->fields.end() && before->second == value) continue;
    // A value stored under a field's former name is replaced by its current one.
    for (const auto& [oldName, current] : component.Type()->aliases)
      if (current == name) node.erase(oldName);
    node[name] = Ordered(value);
    changes.push_back("~ " + where + "." + name + " = " + value.dump());
  }
  return node;
}

ojson EditableScene::ObjectNode(eng::Object& object, std::vector<std::string>& changes) {
  auto it = objects_.find(&object);
  ojson node;
  const eng::Transform& t = object.transform;
  if (it == objects_.end()) {
    node = {{"name", object.name}};
    if (object.tag != "Untagged") node["tag"] = object.tag;
    if (!object.ActiveSelf()) node["active"] = false;
    node["position"] = Vec(t.localPosition());
    node["rotation"] = Vec(t.localEulerAngles());
    if (t.localScale() != eng::Vec3{1, 1, 1}) node["scale"] = Vec(t.localScale());
    changes.push_back("+ " + eng::PathOf(&object));
  } else {
    const ObjectState& s = *it->second;
    node = s.node;
    const std::string path = eng::PathOf(&object);
    if (s.name != object.name) node["name"] = object.name, changes.push_back("~ " + path + " name");
    if (s.tag != object.tag) node["tag"] = object.tag, changes.push_back("~ " + path + " tag");
    if (s.active != object.ActiveSelf()) node["active"] = object.ActiveSelf(), changes.push_back("~ " + path + " active");
    if (s.position != t.localPosition()) {
      node["position"] = Vec(t.localPosition());
      changes.push_back("~ " + path + " position");
    }
    if (s.euler != t.localEulerAngles()) {
      node.erase("localRotation");
      node["rotation"] = Vec(t.localEulerAngles());
      changes.push_back("~ " + path + " rotation");
    }
    if (s.scale != t.localScale()) node["scale"] = Vec(t.localScale()), changes.push_back("~ " + path + " scale");
  }
  ojson components = ojson::array();
  for (const auto& c : object.Components()) {
    if (Written(*c)) components.push_back(ComponentNode(*c, changes));
    else if (components_.count(c.get()))
      changes.push_back("- " + eng::PathOf(&object) + ":" + (c->Type() ? c->Type()->name : "?"));
  }
  if (!components.empty() || node.contains("components") || (it != objects_.end() && !it->second->components.empty()))
    node["components"] = std::move(components);
  ojson children = ojson::array();
  for (eng::Object* child : object.Children()) {
    if (Written(*child)) children.push_back(ObjectNode(*child, changes));
    else if (objects_.count(child)) changes.push_back("- " + eng::PathOf(child));
  }
  if (!children.empty() || node.contains("children")) node["children"] = std::move(children);
  return node;
}

namespace {
eng::Component* FirstListedUnder(eng::Object& object, const eng::TypeInfo& type) {
  if (object.hiddenInHierarchy) return nullptr;
  if (eng::Component* c = eng::FindComponent(object, type)) return c;
  for (eng::Object* child : object.Children())
    if (eng::Component* c = FirstListedUnder(*child, type)) return c;
  return nullptr;
}
}  // namespace

eng::Component* EditableScene::FirstListed(const eng::TypeInfo& type) const {
  for (eng::Object* root : scene_->Roots())
    if (eng::Component* c = FirstListedUnder(*root, type)) return c;
  return nullptr;
}

// Objects and components marked never saved are left out whatever made
// them, and an object's children go with it; so are those loading made.
bool EditableScene::Written(const eng::Object& object) const {
  return !object.IsDestroyed() && !object.notSaved && !generated_.count(&object);
}

bool EditableScene::Written(const eng::Component& component) const {
  return !component.IsDestroyed() && !component.notSaved && !generated_.count(&component);
}

std::vector<std::string> EditableScene::Apply() {
  std::vector<std::string> changes;
  ojson roots = ojson::array();
  for (eng::Object* root : scene_->Roots()) {
    if (Written(*root)) roots.push_back(ObjectNode(*root, changes));
    else if (objects_.count(root)) changes.push_back("- " + eng::PathOf(root));
  }
  doc_["objects"] = std::move(roots);
  return changes;
}

std::string EditableScene::Text() const { return doc_.dump(1) + "\n"; }

void EditableScene::Save() const {
  // The file is replaced by a rename, which a read-only file would not stop
  // (nor, for root, would access()): its own write bit decides.
  struct stat st;
  if (::stat(file_.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0 || ::access(file_.c_str(), W_OK) != 0)
    throw ToolError(file_.string() + ": the file is not writable");
  const std::string error = eng::WriteFileAtomically(file_, Text());
  if (!error.empty()) throw ToolError(file_.string() + ": " + error);
}

}  // namespace app
