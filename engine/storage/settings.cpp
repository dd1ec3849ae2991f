#include "engine/storage/settings.h"

namespace eng {
namespace {

SettingsStore* g_installed = nullptr;

SettingsStore& BuiltIn() {
  static SettingsStore store;
  return store;
}

}  // namespace

void Settings::Use(SettingsStore* store) { g_installed = store; }

SettingsStore& Settings::Store() { return g_installed ? *g_installed : BuiltIn(); }

}  // namespace eng
