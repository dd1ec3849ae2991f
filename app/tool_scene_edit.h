#pragma once
// A scene file opened for an edit-time command: the file's document, the
// scene loaded from it in edit mode, and what the scene held when it was
// loaded. After the command, the document is patched with what changed
// (component fields, object names, tags, transforms, parents, new objects
// and components); everything the command did not change, known or not,
// stays in the document as it was. Objects and components that loading
// itself made (not in the file), and those marked never saved (notSaved),
// with everything beneath them, are never written; one of the file's that
// is marked so (or destroyed) leaves the file, as a "- " change.
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Component;
class Entity;
class Engine;
class Object;
class Scene;
struct TypeInfo;
}  // namespace eng

namespace app {

// A file that cannot be opened, loaded or written; the text names the file.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EditableScene {
 public:
  // Reads `file` and loads it into `engine` (an edit-mode world). Throws ToolError.
  EditableScene(eng::Engine& engine, std::filesystem::path file);
  ~EditableScene();

  eng::Scene& scene() const { return *scene_; }
  const std::filesystem::path& file() const { return file_; }

  // The first component of `type` in the hierarchy as an editor lists it:
  // scene order, depth first, objects hidden from the hierarchy left out
  // with everything beneath them. Null when there is none.
  eng::Component* FirstListed(const eng::TypeInfo& type) const;

  // Patches the document with what changed since loading; returns one line
  // per change, empty when nothing changed.
  std::vector<std::string> Apply();
  // The document as the file will hold it.
  std::string Text() const;
  // Replaces the file atomically with Text(). Throws ToolError.
  void Save() const;

 private:
  struct ObjectState;
  struct ComponentState;
  using ojson = nlohmann::ordered_json;

  void Remember(eng::Object& object, const ojson& node);
  void MarkGenerated(eng::Object& object);
  bool Written(const eng::Object& object) const;
  bool Written(const eng::Component& component) const;
  ojson ObjectNode(eng::Object& object, std::vector<std::string>& changes);
  ojson ComponentNode(eng::Component& component, std::vector<std::string>& changes);

  std::filesystem::path file_;
  ojson doc_;
  eng::Scene* scene_ = nullptr;
  std::map<const eng::Object*, std::unique_ptr<ObjectState>> objects_;
  std::map<const eng::Component*, std::unique_ptr<ComponentState>> components_;
  // What loading made beyond the file (components that others add when they
  // are enabled, say): not the file's, never written.
  std::set<const eng::Entity*> generated_;
};

}  // namespace app
