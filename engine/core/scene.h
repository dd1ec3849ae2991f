#pragma once
// Scenes: trees of objects loaded by name from JSON files, one active scene
// at a time. A requested load happens at the end of the frame; the scene
// being left is unloaded only once the new one has been read successfully.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/event.h"

namespace eng {

class Engine;
class Object;

// A scene file that cannot be read: names the file and the place in it.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;

  // The world this scene lives in; its objects and components reach their
  // services through it.
  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  std::vector<Object*> Roots() const;
  // The roots in place, for walks made every frame: null for a root being destroyed.
  size_t RootCount() const { return roots_.size(); }
  Object* RootAt(size_t index) const;
  Object* CreateRoot(std::string name, int index = -1);
  // An object by its path from a root, "Root/Child"; null when missing.
  Object* Find(const std::string& path) const;

 private:
  friend class Object;
  friend class SceneManager;
  friend Object* Instantiate(const Object&, Object*);
  void Adopt(std::unique_ptr<Object> root, int index);
  std::unique_ptr<Object> Detach(Object* root);
  void SetLoaded(bool loaded);
  void Unload();

  Engine* engine_;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Folder holding "<name>.json" scene files.
  void SetSceneFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& SceneFolder() const { return folder_; }

  // True when a scene file of that name exists in the scene folder.
  bool HasScene(const std::string& name) const;
  // Requests a load at the end of the frame.
  void LoadScene(const std::string& name) { pending_ = name; }
  // Scene files larger than this are not read.
  static constexpr std::size_t kMaxSceneFileBytes = std::size_t{64} << 20;
  // Arrays and objects open at once in a scene file: room for objects nested
  // as deep as a scene may nest them (64) with their components' fields.
  static constexpr std::size_t kMaxSceneNesting = 256;
  // Loads at once, replacing the loaded scenes; throws SceneError (also for a
  // file that is not a regular file, is too large, or whose real path leaves
  // the scene folder).
  Scene& LoadSceneNow(const std::string& name);
  // Builds a scene from JSON text (`file` names it in errors); throws SceneError.
  Scene& LoadSceneFromText(const std::string& name, const std::string& json, const std::string& file);
  // An empty loaded scene, for code and tests that build scenes by hand.
  Scene& CreateScene(const std::string& name);
  void UnloadAll();

  Scene* Active() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }
  std::string ActiveSceneName() const { return Active() ? Active()->name() : std::string(); }
  std::vector<Scene*> Loaded() const;
  // The loaded scenes in place, for walks made every frame.
  size_t LoadedCount() const { return scenes_.size(); }
  Scene* LoadedAt(size_t index) const { return scenes_[index].get(); }
  // Runs a requested load; failures are logged and the current scene stays.
  void ProcessPending();
  // Raised with the scene's name after a requested load has failed and been
  // logged, so whoever asked for it can recover (the current scene stays).
  Signal<std::string> onLoadFailed;
  bool HasPending() const { return pending_.has_value(); }

 private:
  Scene& Install(std::unique_ptr<Scene> scene);
  std::shared_ptr<const nlohmann::json> Parsed(const std::string& text, const std::string& file);

  struct ParsedScene {
    std::string file, text;
    std::shared_ptr<const nlohmann::json> doc;
  };
  static constexpr size_t kParsedScenesKept = 4;
  std::vector<ParsedScene> parsed_;  // most recently loaded first
  Engine& engine_;
  std::filesystem::path folder_;
  std::optional<std::string> pending_;  // set even for an empty name, which then fails loudly
  std::vector<std::unique_ptr<Scene>> scenes_;
};

}  // namespace eng
