#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() { Unload(); }

std::vector<Object*> Scene::Roots() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

Object* Scene::CreateRoot(std::string n, int index) {
  auto o = std::make_unique<Object>(std::move(n));
  Object* raw = o.get();
  Adopt(std::move(o), index);
  return raw;
}

void Scene::Adopt(std::unique_ptr<Object> root, int index) {
  Object* raw = root.get();
  raw->parent_ = nullptr;
  raw->SetScene(this);
  if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
  roots_.insert(roots_.begin() + index, std::move(root));
  raw->RefreshActive(loaded_);
}

std::unique_ptr<Object> Scene::Detach(Object* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  roots_.erase(it);
  return out;
}

Object* Scene::Find(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first || r->IsDestroyed()) continue;
    if (slash == std::string::npos) return r.get();
    if (Object* o = r->Find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

void Scene::SetLoaded(bool loaded) {
  loaded_ = loaded;
  // A snapshot, as in Object::RefreshActive: an Awake may move a root away.
  for (Object* root : Roots())
    if (!root->parent_ && root->scene_ == this) root->RefreshActive(loaded);
}

void Scene::Unload() {
  if (roots_.empty()) return;
  // Not loaded from here on, so objects that teardown callbacks create are
  // never created (no Awake) and only go down with the rest.
  loaded_ = false;
  // Disable and destroy everything first, then free: callbacks may look around.
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->DestroyTree();
  roots_.clear();
}

// ---------------------------------------------------------------------------

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), folder_(std::filesystem::path(QS_CONTENT_DIR) / "scenes") {}

// The engine unloads before it goes.
SceneManager::~SceneManager() {
  if (!scenes_.empty()) UnloadAll();
}

std::vector<Scene*> SceneManager::Loaded() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

void SceneManager::UnloadAll() {
  engine_.FlushDestroyed();
  while (!scenes_.empty()) {
    scenes_.back()->Unload();
    scenes_.pop_back();
  }
}

Scene& SceneManager::Install(std::unique_ptr<Scene> scene) {
  UnloadAll();
  scenes_.push_back(std::move(scene));
  Scene& s = *scenes_.back();
  s.SetLoaded(true);  // awakens everything active, in hierarchy order
  return s;
}

Scene& SceneManager::CreateScene(const std::string& name) { return Install(std::make_unique<Scene>(engine_, name)); }

namespace {
bool ValidSceneName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos) return false;
  return name != "." && name != "..";
}
}  // namespace

bool SceneManager::HasScene(const std::string& name) const {
  std::error_code ec;
  return ValidSceneName(name) && std::filesystem::is_regular_file(folder_ / (name + ".json"), ec);
}

std::unique_ptr<Scene> BuildScene(Engine& engine, const std::string& name, const std::string& text, const std::string& file);

Scene& SceneManager::LoadSceneNow(const std::string& name) {
  if (!ValidSceneName(name)) throw SceneError("Not a scene name: '" + name + "'");
  const std::filesystem::path path = folder_ / (name + ".json");
  const FileText read = ReadFileText(path, kMaxSceneFileBytes, folder_);
  if (read.failure == FileText::Failure::Missing)
    throw SceneError("No scene named '" + name + "' (" + path.string() + " not found)");
  if (!read) throw SceneError(read.error);
  return LoadSceneFromText(name, read.text, path.string());
}

Scene& SceneManager::LoadSceneFromText(const std::string& name, const std::string& json, const std::string& file) {
  // Build fully before unloading, so a broken file leaves the current scene.
  std::unique_ptr<Scene> scene = BuildScene(engine_, name, json, file);
  return Install(std::move(scene));
}

void SceneManager::ProcessPending() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  pending_.reset();
  try {
    LoadSceneNow(name);
  } catch (const SceneError& e) {
    Log::Error(e.what(), engine_);
    onLoadFailed.Invoke(name);
  }
}

}  // namespace eng
