#pragma once
// LocalizationManager: translates the text labels of its scene. A label's
// authored (Italian) text is its key in the scene's table, the resource
// "localization_<scene name>". On its first frame the manager collects every
// label whose text is a key and writes the current language's text into it;
// a language change rewrites only labels that no other code has changed
// since (their text still equals what the manager last wrote).
//
// It runs at execution order -100, before components that fill labels on
// their own first frame, so those labels are collected with their authored
// text and then left to their owners.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/label.h"
#include "flow/localization_table.h"

namespace eng {
class Scene;
}

namespace flow {

class LocalizationManager : public eng::Component {
 public:
  static constexpr const char* Italian = "it";
  static constexpr const char* Sardinian = "sc";
  static constexpr const char* DefaultLanguage = "sc";
  static constexpr const char* LanguageKey = "language";

  struct LocalizedText {
    eng::Ref<eng::Label> component;
    std::string key;
    std::string lastApplied;
  };

  static LocalizationManager* Instance(eng::Engine& engine);
  // The language stored in `engine`'s settings, read afresh on every call.
  static std::string CurrentLanguage(eng::Engine& engine);
  // Raised with the new code after a language change in `engine`.
  static eng::Signal<std::string>& LanguageChanged(eng::Engine& engine);

  // Stores and flushes the language, then re-applies the texts; nothing at
  // all when it is already the current one. Any code is accepted.
  void SetLanguage(std::string language);
  void SetItalian() { SetLanguage(Italian); }
  void SetSardinian() { SetLanguage(Sardinian); }
  void ToggleLanguage();
  // The text of `key` in the current language, or `key` itself.
  std::string Translate(const std::string& key) const;

  const std::vector<LocalizedText>& Texts() const { return texts_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static constexpr const char* FilePrefix = "localization_";

  void LoadTable(const std::string& scene_name);
  void CollectTexts(const eng::Scene& scene);
  void ApplyAll();

  LocalizationTable table_;
  std::vector<LocalizedText> texts_;
};

}  // namespace flow
