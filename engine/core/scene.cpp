#include "engine/core/scene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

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

Object* Scene::RootAt(size_t index) const {
  Object* root = roots_[index].get();
  return root->IsDestroyed() ? nullptr : root;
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
  // In place: the game looks objects up by path while it plays.
  const std::string_view whole = path;
  const auto slash = whole.find('/');
  const std::string_view first = whole.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first || r->IsDestroyed()) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Object* o = r->Find(whole.substr(slash + 1))) return o;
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

std::shared_ptr<const nlohmann::json> ParseSceneText(const std::string& text, const std::string& file);
std::unique_ptr<Scene> BuildScene(Engine& engine, const std::string& name, const nlohmann::json& doc,
                                  const std::string& file);

// A scene loaded again (the next episode, a return to the menu) skips the
// parse when its file has not changed; the text is compared in full, so an
// edited file is always read anew.
std::shared_ptr<const nlohmann::json> SceneManager::Parsed(const std::string& text, const std::string& file) {
  for (size_t i = 0; i < parsed_.size(); ++i)
    if (parsed_[i].file == file && parsed_[i].text == text) {
      std::rotate(parsed_.begin(), parsed_.begin() + static_cast<std::ptrdiff_t>(i),
                  parsed_.begin() + static_cast<std::ptrdiff_t>(i) + 1);  // most recent first
      return parsed_.front().doc;
    }
  auto doc = ParseSceneText(text, file);
  std::erase_if(parsed_, [&](const ParsedScene& p) { return p.file == file; });
  if (parsed_.size() >= kParsedScenesKept) parsed_.pop_back();
  parsed_.insert(parsed_.begin(), {file, text, doc});
  return doc;
}

Scene& SceneManager::LoadSceneNow(const std::string& name) {
  if (!ValidSceneName(name)) throw SceneError("Not a scene name: '" + name + "'");
  const std::filesystem::path path = folder_ / (name + ".json");
  const FileText read = ReadFileText(path, kMaxSceneFileBytes, folder_);
  if (read.failure == FileText::Failure::Missing)
    throw SceneError("No scene named '" + name + "' (" + path.string() + " not found)");
  if (!read) throw SceneError(read.error);
  const std::string file = path.string();
  // Held here: the build keeps pointers into the document while it runs.
  const std::shared_ptr<const nlohmann::json> doc = Parsed(read.text, file);
  // Build fully before unloading, so a broken file leaves the current scene.
  return Install(BuildScene(engine_, name, *doc, file));
}

Scene& SceneManager::LoadSceneFromText(const std::string& name, const std::string& json, const std::string& file) {
  const std::shared_ptr<const nlohmann::json> doc = ParseSceneText(json, file);
  return Install(BuildScene(engine_, name, *doc, file));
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
