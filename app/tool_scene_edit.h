#pragma once
// A scene file opened for an edit-time command: the file's text and document,
// the scene loaded from it in edit mode, and what the scene held when it was
// loaded. After the command, the document is patched with what changed
// (component fields, object names, tags, transforms, parents, new objects and
// components), and written back into the file's own text, so what the
// command did not change stays as written (see app/json_rewrite.h).
//
// What the scene holds is saved as an editor saves it: everything but what is
// marked never saved (notSaved), with all beneath it; one of the file's that
// is marked so (or destroyed) leaves the file, as a "- " change. What loading
// itself added (components a studio's discovery adds to its lights, say) is
// written with the first change a command makes, since what the command
// changed may refer to it; alone it changes nothing.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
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

// A file that cannot be opened, loaded or written, or an edit that would not
// load; the text names the file.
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
  // The file as named; a symbolic link is written through to `target()`.
  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& target() const { return target_; }

  // The first component of `type` in the hierarchy as an editor lists it:
  // scene order, depth first, objects hidden from the hierarchy left out
  // with everything beneath them. Null when there is none.
  eng::Component* FirstListed(const eng::TypeInfo& type) const;

  // Patches the document with what changed since loading; returns one line
  // per change, empty when nothing changed.
  std::vector<std::string> Apply();
  // The file's text with the patched document.
  std::string Text() const;
  // Loads Text() into a world of its own; throws ToolError naming why the
  // edited scene would not load.
  void Check() const;
  // Replaces the target atomically with Text(). Throws ToolError.
  void Save() const;

 private:
  struct ObjectState;
  struct ComponentState;
  struct Changes;
  using ojson = nlohmann::ordered_json;

  void Remember(eng::Object& object, const ojson& node);
  void MarkLoadMade(eng::Object& object);
  static bool Written(const eng::Object& object);
  static bool Written(const eng::Component& component);
  ojson ObjectNode(eng::Object& object, Changes& changes);
  ojson ComponentNode(eng::Component& component, Changes& changes);

  std::filesystem::path file_, target_;
  std::string text_;
  ojson original_;  // the document as the file holds it
  ojson doc_;       // as it will be written
  eng::Scene* scene_ = nullptr;
  std::map<const eng::Object*, std::unique_ptr<ObjectState>> objects_;
  std::map<const eng::Component*, std::unique_ptr<ComponentState>> components_;
  // What loading made beyond the file.
  std::set<const eng::Entity*> loadMade_;
};

// Ends an edit-time command on `edit`: patches the document, checks that it
// loads, then prints the changes and writes nothing (`dryRun`), or removes
// the temporary files killed earlier writes left and writes the file when
// anything changed ("<file>: N change(s) written"). Messages go to `out`,
// errors to `err`. Returns the tool's exit code: 0 done (a second run changes
// nothing), 1 when the edit would not load or the file cannot be written
// (the file is left as it was and the reason is printed).
int WriteBack(EditableScene& edit, bool dryRun, std::FILE* out = stdout, std::FILE* err = stderr);

// Writes `text` and a line break to `to` with control characters escaped, so
// a name holding a NUL or a line break cannot cut or forge a line.
void PrintLine(std::FILE* to, const std::string& text);

}  // namespace app
