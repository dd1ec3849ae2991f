/*
 * Swaps a scene's label texts for the chosen language and stores that choice. Start loads the
 * scene's table, then keeps the labels whose text is a key in it, then writes the translations;
 * each step needs the one before. The language lives in the engine's settings rather than in the
 * manager, so it can be read with no manager present. The setters and the toggle all end in
 * SetLanguage, which runs the writing step again.
 */
#include "flow/localization_manager.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/single_instance.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"

namespace flow {

QS_COMPONENT(LocalizationManager, "LocalizationManager") {
  t.Order(-100)
      .Op("SetLanguage", &LocalizationManager::SetLanguage)
      .Op("SetItalian", &LocalizationManager::SetItalian)
      .Op("SetSardinian", &LocalizationManager::SetSardinian)
      .Op("ToggleLanguage", &LocalizationManager::ToggleLanguage);
}


namespace {

// Listeners may connect before the manager of their engine exists.
struct LanguageSignal {
  eng::Signal<std::string> changed;
};

}  // namespace

std::string LocalizationManager::CurrentLanguage(eng::Engine& engine) {
  return eng::Settings::Of(engine).GetString(LanguageKey, DefaultLanguage);
}

eng::Signal<std::string>& LocalizationManager::LanguageChanged(eng::Engine& engine) {
  return engine.Service<LanguageSignal>().changed;
}

LocalizationManager* LocalizationManager::Instance(eng::Engine& engine) {
  return engine.singletons().Get<LocalizationManager>();
}

void LocalizationManager::Awake() {
  if (!eng::ClaimSingleInstance(*this)) return;
}

void LocalizationManager::OnDestroy() {
  eng::ReleaseSingleInstance(*this);
}

void LocalizationManager::Start() {
  const eng::Scene* scene = object()->GetScene();
  if (!scene) return;
  LoadTable(scene->name());
  CollectTexts(*scene);
  ApplyAll();
}

void LocalizationManager::LoadTable(const std::string& scene_name) {
  const auto text = eng::Resources::Of(engine()).LoadText(FilePrefix + scene_name);
  if (!text) {
    eng::Log::Warning("[Localizzazione] Nessun file localization_" + scene_name +
                      " in Resources: i testi restano in italiano.",
                      object());
    return;
  }
  try {
    table_ = ParseLocalizationTable(*text);
  } catch (const std::runtime_error& e) {
    // An empty table holds no keys, so CollectTexts then keeps no labels and the scene shows its
    // authored texts.
    table_.clear();
    eng::Log::Error("[Localizzazione] " + std::string(FilePrefix) + scene_name + ": " + e.what(), object());
  }
}

void LocalizationManager::CollectTexts(const eng::Scene& scene) {
  texts_.clear();
  for (eng::Object* root : scene.Roots())
    for (eng::Label* label : root->GetComponentsInChildren<eng::Label>(true)) {
      const std::string& text = label->Text();
      if (text.empty() || !table_.count(text)) continue;
      // The authored text is both the key and the first lastApplied. With "Gioca" and "sc",
      // ApplyAll writes "Giogat" and remembers it; a change to "it" still looks up "Gioca", not
      // the text on screen.
      texts_.push_back({eng::Ref<eng::Label>(label), text, text});
    }
}

void LocalizationManager::ApplyAll() {
  for (LocalizedText& entry : texts_) {
    eng::Label* label = entry.component.get();
    // A skipped entry keeps its lastApplied, so the label is taken up again if its text ever
    // returns to that value.
    if (!label || label->Text() != entry.lastApplied) continue;
    std::string text = Translate(entry.key);
    label->SetText(text);
    entry.lastApplied = std::move(text);
  }
}

std::string LocalizationManager::Translate(const std::string& key) const {
  if (key.empty()) return key;
  const auto entry = table_.find(key);
  if (entry == table_.end()) return key;
  const auto text = entry->second.find(CurrentLanguage(engine()));
  // "Esci" with a null "sc" text has no "sc" entry in the parsed table, so the label shows "Esci".
  if (text == entry->second.end() || text->second.empty()) return key;
  return text->second;
}

void LocalizationManager::SetLanguage(std::string language) {
  // With nothing stored the current language is DefaultLanguage, so choosing "sc" then stores
  // nothing and raises no signal.
  if (language == CurrentLanguage(engine())) return;
  eng::Settings& settings = eng::Settings::Of(engine());
  // Must come before ApplyAll, because Translate reads the language back from the settings. The
  // signal goes last, so listeners find both the setting and the labels already changed.
  settings.SetString(LanguageKey, language);
  settings.Flush();
  ApplyAll();
  LanguageChanged(engine()).Invoke(language);
}

void LocalizationManager::ToggleLanguage() {
  // A stored code other than "sc", even an unknown one, toggles to "sc".
  SetLanguage(CurrentLanguage(engine()) == Sardinian ? Italian : Sardinian);
}

}  // namespace flow
