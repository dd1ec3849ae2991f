#pragma once
// The settings an engine's game reads and writes (Settings::Of(engine)). The
// app opens its store (a file in the user's data folder) and installs it with
// Use(); until then, and after Use(nullptr), the engine's own in-memory store
// serves, so tests need no files and two engines never share values.
//
// Main thread only.
#include <string>

#include "engine/storage/settings_store.h"

namespace eng {

class Engine;

class Settings {
 public:
  static Settings& Of(Engine& engine);

  // Installs `store` (not owned; it must outlive the engine's use of it).
  // nullptr goes back to the built-in in-memory store.
  void Use(SettingsStore* store) { installed_ = store; }
  // The store in use.
  SettingsStore& Store() { return installed_ ? *installed_ : builtIn_; }

  int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
  float GetFloat(const std::string& key, float def = 0.0f) { return Store().GetFloat(key, def); }
  std::string GetString(const std::string& key, const std::string& def = "") { return Store().GetString(key, def); }
  bool HasKey(const std::string& key) { return Store().HasKey(key); }
  void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  void DeleteAll() { Store().DeleteAll(); }
  bool Flush() { return Store().Flush(); }

 private:
  SettingsStore builtIn_;
  SettingsStore* installed_ = nullptr;
};

}  // namespace eng
