/*
 * Loads a scene file, records what it held, and turns what a command did to the live scene into
 * the smallest change of the file's JSON. The constructor keeps the text, the parsed document and
 * a snapshot of each object and component, keyed by its address in the loaded scene. Apply
 * compares the live scene with that snapshot and builds the new document, so it has to run before
 * Text, Check and Save, which work from its result. Check proves the result loads in a second
 * engine, and Save replaces the file. WriteBack runs these steps in order and turns a ToolError
 * into exit code 1.
 */
#include "app/tool_scene_edit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "app/json_rewrite.h"
#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/json_parse.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/storage/settings_store.h"

namespace app {

namespace {
using ojson = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float: -2.2, not
// -2.200000047683716; and no negative zero.
double Short(float f) {
  // -0.0f compares equal to 0, so it leaves here as plain zero before to_chars could print its
  // sign.
  if (f == 0) return 0;
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  // to_chars writes no terminating NUL, so the digits go through a std::string before strtod. For
  // 0.1f the buffer holds "0.1" and the result is the double 0.1, not the widened
  // 0.10000000149011612.
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

// A field's value as the document will hold it: numbers that are floats in
// their shortest form (scene fields are floats), and a record's members in
// the order `old`, the value the file held, gives them, new ones after.
ojson Ordered(const eng::json& value, const ojson* old) {
  switch (value.type()) {
    case eng::json::value_t::number_float: {
      const double d = value.get<double>();
      const float f = static_cast<float>(d);
      // Only a double that survives the trip through float is shortened. The widened 0.1f becomes
      // 0.1, while a true double 0.1 differs from its float and is returned unchanged.
      return static_cast<double>(f) == d ? Short(f) : d;
    }
    case eng::json::value_t::array: {
      ojson out = ojson::array();
      // Elements pair with the old ones by index. A shifted element therefore takes its member
      // order from another one, but never a value, since `old` supplies only order.
      for (size_t i = 0; i < value.size(); ++i)
        out.push_back(Ordered(value[i], old && old->is_array() && i < old->size() ? &(*old)[i] : nullptr));
      return out;
    }
    case eng::json::value_t::object: {
      ojson out = ojson::object();
      // The first pass follows the old keys and drops those the value no longer has; the second
      // appends the rest. Old keys b, a, x with a value holding a, b, c give b, a, c.
      if (old && old->is_object())
        for (auto it = old->begin(); it != old->end(); ++it)
          if (auto v = value.find(it.key()); v != value.end()) out[it.key()] = Ordered(*v, &*it);
      for (auto it = value.begin(); it != value.end(); ++it)
        if (!out.contains(it.key())) out[it.key()] = Ordered(*it, nullptr);
      return out;
    }
    case eng::json::value_t::string: return value.get<std::string>();
    case eng::json::value_t::boolean: return value.get<bool>();
    case eng::json::value_t::number_integer: return value.get<std::int64_t>();
    case eng::json::value_t::number_unsigned: return value.get<std::uint64_t>();
    default: return nullptr;
  }
}

ojson Vec(eng::Vec3 v) { return ojson::array({Short(v.x), Short(v.y), Short(v.z)}); }

// Used both at load and at Apply, so the two sides of a comparison are produced the same way. A
// component without a type yields an empty map.
std::map<std::string, eng::json> Fields(const eng::Component& c) {
  std::map<std::string, eng::json> out;
  if (const eng::TypeInfo* type = c.Type())
    for (const eng::FieldInfo* f : type->AllFields()) out[f->name] = f->write(c);
  return out;
}
}  // namespace

// An object as it stood right after loading. `parent` is only compared, never followed, and `path`
// is kept because the live path changes once the object moves.
struct EditableScene::ObjectState {
  ojson node;  // as in the file
  const eng::Object* parent;
  std::string path;
  std::string name, tag;
  bool active;
  eng::Vec3 position, euler, scale;
  std::vector<const eng::Component*> components;  // in file order
};

// `node` carries the file's own keys, including those no field covers; `fields` holds the values
// after loading, which later values are compared with.
struct EditableScene::ComponentState {
  ojson node;
  std::map<std::string, eng::json> fields;
};

// The change lines in document order; those of what loading made count only
// beside a change of the command's.
struct EditableScene::Changes {
  std::vector<std::string> lines;
  bool byCommand = false;
  void Add(std::string line, bool byLoading = false) {
    lines.push_back(std::move(line));
    // One line from the command sets the flag for good; lines from loading never clear it.
    byCommand = byCommand || !byLoading;
  }
};

EditableScene::EditableScene(eng::Engine& engine, std::filesystem::path file) : file_(std::move(file)) {
  const eng::FileText read = eng::ReadFileText(file_, eng::SceneManager::kMaxSceneFileBytes);
  if (!read) throw ToolError(read.error);
  text_ = read.text;
  std::error_code ec;
  target_ = std::filesystem::canonical(file_, ec);  // a link is written through to what it names
  if (ec) throw ToolError(file_.string() + ": " + ec.message());
  try {
    // The game's own reader first: it bounds the nesting and refuses what
    // the game refuses, so the ordered read below only sees a scene.
    scene_ = &engine.scenes().LoadSceneFromText(file_.stem().string(), text_, file_.string());
    original_ = eng::ParseOrderedJson(text_, eng::SceneManager::kMaxSceneNesting);
  } catch (const eng::SceneError& e) {
    throw ToolError(e.what());
  } catch (const eng::JsonError& e) {
    throw ToolError(file_.string() + ": not valid JSON: " + e.what());
  }
  doc_ = original_;
  const ojson& roots = original_["objects"];
  // Loaded roots pair with the file's entries by position, and those past the end count as made by
  // loading. With 3 entries and 5 roots, indexes 3 and 4 are marked.
  const std::vector<eng::Object*> loaded = scene_->Roots();
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (i < roots.size()) Remember(*loaded[i], roots[i]);
    else MarkLoadMade(*loaded[i]);
  }
}

// Defined here because the header only declares the state structs, and unique_ptr needs their full
// types to delete them.
EditableScene::~EditableScene() = default;

void EditableScene::Remember(eng::Object& object, const ojson& node) {
  auto state = std::make_unique<ObjectState>();
  state->node = node;  // its children and components are rebuilt in place
  state->parent = object.Parent();
  state->path = eng::PathOf(&object);
  state->name = object.name;
  state->tag = object.tag;
  state->active = object.ActiveSelf();
  state->position = object.transform.localPosition();
  state->euler = object.transform.localEulerAngles();
  state->scale = object.transform.localScale();
  const auto& components = object.Components();
  // Stands in for a missing list, so `specs` and `childSpecs` can be plain references without
  // copying. It must outlive both.
  const ojson empty = ojson::array();
  const ojson& specs = node.contains("components") ? node["components"] : empty;
  for (size_t i = 0; i < components.size() && i < specs.size(); ++i) {
    auto c = std::make_unique<ComponentState>();
    c->node = specs[i];
    c->fields = Fields(*components[i]);
    state->components.push_back(components[i].get());
    components_[components[i].get()] = std::move(c);
  }
  // Components past the file's list get no ComponentState, so ComponentNode will write them out as
  // new, and their line counts as loading's.
  for (size_t i = specs.size(); i < components.size(); ++i) loadMade_.insert(components[i].get());
  objects_[&object] = std::move(state);
  const std::vector<eng::Object*> children = object.Children();
  const ojson& childSpecs = node.contains("children") ? node["children"] : empty;
  for (size_t i = 0; i < children.size(); ++i) {
    if (i < childSpecs.size()) Remember(*children[i], childSpecs[i]);
    else MarkLoadMade(*children[i]);
  }
}

// Marked entities stay out of `objects_` and `components_`. That makes them look new to the node
// builders, while `loadMade_` keeps their lines from counting as the command's.
void EditableScene::MarkLoadMade(eng::Object& object) {
  object.Walk([this](eng::Object& o) {
    loadMade_.insert(&o);
    for (const auto& c : o.Components()) loadMade_.insert(c.get());
  });
}

// A component without a snapshot is written in full. One with a snapshot starts from its file
// node, and only the fields that changed are replaced.
ojson EditableScene::ComponentNode(eng::Component& component, Changes& changes) {
  const std::string where = eng::PathOf(component.object()) + ":" + (component.Type() ? component.Type()->name : "?");
  auto it = components_.find(&component);
  const std::map<std::string, eng::json> now = Fields(component);
  if (it == components_.end()) {
    ojson node = {{"type", component.Type() ? component.Type()->name : std::string()}};
    for (const auto& [name, value] : now) node[name] = Ordered(value, nullptr);
    changes.Add("+ " + where, loadMade_.count(&component) > 0);
    return node;
  }
  ojson node = it->second->node;
  for (const auto& [name, value] : now) {
    const auto before = it->second->fields.find(name);
    // The comparison is with the value after loading, not with the file's text, so a field the
    // file leaves out stays out until a command changes it.
    if (before != it->second->fields.end() && before->second == value) continue;
    // A value stored under a field's former name is replaced by its current one.
    for (const auto& [oldName, current] : component.Type()->aliases)
      if (current == name) node.erase(oldName);
    // Ordered reads the old value through a pointer into `node`, so its result is finished before
    // that slot is overwritten.
    ojson written = Ordered(value, node.contains(name) ? &node[name] : nullptr);
    node[name] = std::move(written);
    // The line prints the value before Ordered shortens it, so a float may show more digits here
    // than in the file.
    changes.Add("~ " + where + "." + name + " = " + value.dump());
  }
  return node;
}

// Builds the node depth first: the object's own changes, then its components, then its children.
// This gives the change lines their document order.
ojson EditableScene::ObjectNode(eng::Object& object, Changes& changes) {
  auto it = objects_.find(&object);
  ojson node;
  const eng::Transform& t = object.transform;
  if (it == objects_.end()) {
    node = {{"name", object.name}};
    // A new object leaves out the tag, active flag and scale while they hold their usual values;
    // position and rotation are written regardless.
    if (object.tag != "Untagged") node["tag"] = object.tag;
    if (!object.ActiveSelf()) node["active"] = false;
    node["position"] = Vec(t.localPosition());
    node["rotation"] = Vec(t.localEulerAngles());
    if (t.localScale() != eng::Vec3{1, 1, 1}) node["scale"] = Vec(t.localScale());
    changes.Add("+ " + eng::PathOf(&object), loadMade_.count(&object) > 0);
  } else {
    const ObjectState& s = *it->second;
    node = s.node;
    const std::string path = eng::PathOf(&object);
    // Only the report is made here. The move itself comes from the recursion, which places the
    // node in the list of whichever parent now holds the object.
    if (s.parent != object.Parent()) changes.Add("~ " + path + " parent (was " + s.path + ")");
    if (s.name != object.name) node["name"] = object.name, changes.Add("~ " + path + " name");
    if (s.tag != object.tag) node["tag"] = object.tag, changes.Add("~ " + path + " tag");
    if (s.active != object.ActiveSelf()) node["active"] = object.ActiveSelf(), changes.Add("~ " + path + " active");
    if (s.position != t.localPosition()) {
      node["position"] = Vec(t.localPosition());
      changes.Add("~ " + path + " position");
    }
    if (s.euler != t.localEulerAngles()) {
      // The new angles go under "rotation", so the other key is dropped rather than left to state
      // the old rotation beside them.
      node.erase("localRotation");
      node["rotation"] = Vec(t.localEulerAngles());
      changes.Add("~ " + path + " rotation");
    }
    if (s.scale != t.localScale()) node["scale"] = Vec(t.localScale()), changes.Add("~ " + path + " scale");
  }
  ojson components = ojson::array();
  for (const auto& c : object.Components()) {
    // Something left out gets a "- " line only if the file held it; an unsaved addition of the
    // command or of loading disappears silently.
    if (Written(*c)) components.push_back(ComponentNode(*c, changes));
    else if (components_.count(c.get()))
      changes.Add("- " + eng::PathOf(&object) + ":" + (c->Type() ? c->Type()->name : "?"));
  }
  if (!components.empty() || node.contains("components") || (it != objects_.end() && !it->second->components.empty()))
    node["components"] = std::move(components);
  ojson children = ojson::array();
  for (eng::Object* child : object.Children()) {
    if (Written(*child)) children.push_back(ObjectNode(*child, changes));
    else if (objects_.count(child)) changes.Add("- " + eng::PathOf(child));
  }
  // `node` began as a copy of the file's, old children included. An empty list must therefore
  // still overwrite an existing key, or removed children would remain.
  if (!children.empty() || node.contains("children")) node["children"] = std::move(children);
  return node;
}

namespace {
// The hidden test comes first, so a hidden object's own component is passed over along with those
// beneath it.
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
// them, and an object's children go with it.
bool EditableScene::Written(const eng::Object& object) { return !object.IsDestroyed() && !object.notSaved; }

bool EditableScene::Written(const eng::Component& component) {
  return !component.IsDestroyed() && !component.notSaved;
}

// The snapshot is left untouched, so each call compares with the state at load, not with the
// previous call.
std::vector<std::string> EditableScene::Apply() {
  Changes changes;
  ojson roots = ojson::array();
  for (eng::Object* root : scene_->Roots()) {
    if (Written(*root)) roots.push_back(ObjectNode(*root, changes));
    else if (objects_.count(root)) changes.Add("- " + eng::PathOf(root));
  }
  // If loading added two components and the command changed nothing, the rebuilt roots are
  // discarded and the result is empty. One changed field makes it three lines, and all three are
  // written.
  if (!changes.byCommand) {
    doc_ = original_;
    return {};
  }
  doc_ = original_;
  // Only "objects" is replaced; the document's other top-level keys stay as read.
  doc_["objects"] = std::move(roots);
  return changes.lines;
}

std::string EditableScene::Text() const { return doc_ == original_ ? text_ : RewriteJson(text_, original_, doc_); }

void EditableScene::Check() const {
  const std::string text = Text();
  eng::LogCapture quiet;  // what loading logs is the scene's business, not the tool's
  // A separate engine keeps this trial load away from the scene the command edited.
  eng::Engine world(eng::Engine::Mode::Edit);
  try {
    world.scenes().LoadSceneFromText(file_.stem().string(), text, file_.string());
    // Loading alone would not show that the rewrite lost or altered an edit, so the text is parsed
    // again and compared with the document it should hold.
    if (eng::ParseOrderedJson(text, eng::SceneManager::kMaxSceneNesting) != doc_)
      throw ToolError(file_.string() + ": the rewritten text does not hold the edited scene; nothing written");
  } catch (const eng::SceneError& e) {
    throw ToolError(std::string(e.what()) + " (in the scene as edited, which would not load; nothing written)");
  }
}

void EditableScene::Save() const {
  // The file is replaced by a rename, which a read-only file would not stop
  // (nor, for root, would access()): its own write bit decides.
  struct stat st;
  if (::stat(target_.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) == 0 || ::access(target_.c_str(), W_OK) != 0)
    throw ToolError(file_.string() + ": the file is not writable");
  // Writing to `target_` rather than `file_` keeps a symbolic link in place and replaces the file
  // it names. An empty string means success.
  const std::string error = eng::WriteFileAtomically(target_, Text());
  if (!error.empty()) throw ToolError(file_.string() + ": " + error);
}

void PrintLine(std::FILE* to, const std::string& text) {
  const std::string line = eng::EscapeForLog(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), to);
}

int WriteBack(EditableScene& edit, bool dryRun, std::FILE* out, std::FILE* err) {
  const std::string file = edit.file().string();
  try {
    const std::vector<std::string> changes = edit.Apply();
    if (dryRun) {
      // The lines are printed before Check runs, so a dry run that ends in 1 has still shown them.
      for (const std::string& c : changes) PrintLine(out, c);
      if (changes.empty()) PrintLine(out, file + ": nothing would change");
      else edit.Check();
      return 0;
    }
    // This happens even when nothing changed, but never in a dry run, which has returned by now. A
    // leftover that cannot be removed is reported without affecting the exit code.
    for (const eng::StaleTemporary& stale : eng::RemoveStaleTemporaries(edit.target()))
      PrintLine(err, "quizshow-tool: cannot remove " + stale.file.string() + " (" + stale.error + ")");
    if (changes.empty()) return 0;  // the file stays byte for byte as it was
    // Check throws before Save is reached, so an edit that would not load never touches the file.
    edit.Check();
    edit.Save();
    PrintLine(out, file + ": " + std::to_string(changes.size()) + " change(s) written");
    return 0;
  } catch (const ToolError& e) {
    PrintLine(err, std::string("quizshow-tool: ") + e.what());
    return 1;
  }
}

}  // namespace app
