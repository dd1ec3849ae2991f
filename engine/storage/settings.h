#pragma once
// The process-wide settings the game reads and writes. The app opens its store
// (a file in the user's data folder) and installs it with Use(); until then, and
// after Use(nullptr), a built-in in-memory store serves, so tests need no files.
//
// Main thread only.
#include <string>

#include "engine/storage/settings_store.h"

namespace eng {

class Settings {
 public:
  // Installs `store` (not owned; it must outlive its use here). nullptr goes
  // back to the built-in in-memory store.
  static void Use(SettingsStore* store);
  // The store in use.
  static SettingsStore& Store();

  static int GetInt(const std::string& key, int def = 0) { return Store().GetInt(key, def); }
  static float GetFloat(const std::string& key, float def = 0.0f) { return Store().GetFloat(key, def); }
  static std::string GetString(const std::string& key, const std::string& def = "") {
    return Store().GetString(key, def);
  }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Flush() { return Store().Flush(); }
};

}  // namespace eng
