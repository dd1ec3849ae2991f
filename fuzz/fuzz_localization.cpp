// Input: the bytes of a scene's localisation table. Reading it must never
// crash; a table it accepts survives being written out and read again; and
// the labels of a scene localised with it show, in every language, either
// their authored text or that language's non-empty translation.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/storage/resources.h"
#include "engine/storage/settings.h"
#include "engine/ui/label.h"
#include "flow/localization_manager.h"
#include "flow/localization_table.h"

namespace {

namespace fs = std::filesystem;
using flow::LocalizationTable;

void Check(bool condition) {
  if (!condition) std::abort();
}

fs::path MakeFolder() {
  std::string name = (fs::temp_directory_path() / "fuzz-localization-XXXXXX").string();
  Check(::mkdtemp(name.data()) != nullptr);
  return name;
}

std::string Write(const LocalizationTable& table) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, texts] : table) {
    j[key] = nlohmann::json::object();
    for (const auto& [language, text] : texts) j[key][language] = text;
  }
  return j.dump();
}

// A scene whose labels carry the first keys of the table (and one that is
// not a key), localised by a manager from `folder`'s table.
void Localise(const LocalizationTable& table, const fs::path& folder) {
  eng::Engine engine;
  eng::Resources::Of(engine).SetRoot(folder);
  eng::Scene& scene = engine.scenes().CreateScene("Fuzz");
  std::vector<std::string> authored;
  for (const auto& [key, texts] : table) {
    if (authored.size() == 8) break;
    authored.push_back(key);
  }
  authored.push_back("\x01 not a key \x02");
  std::vector<eng::Label*> labels;
  for (const std::string& text : authored) {
    eng::Label* label = scene.CreateRoot("Label")->AddComponent<eng::Label>();
    label->SetText(text);
    labels.push_back(label);
  }
  scene.CreateRoot("Localization")->AddComponent<flow::LocalizationManager>();
  for (const char* language : {"sc", "it", "xx", "sc"}) {
    if (auto* manager = flow::LocalizationManager::Instance(engine))
      manager->SetLanguage(language);
    else
      eng::Settings::Of(engine).SetString(flow::LocalizationManager::LanguageKey, language);
    engine.Step(1.0f / 64);
    for (size_t i = 0; i < labels.size(); ++i) {
      const std::string& shown = labels[i]->Text();
      if (shown == authored[i]) continue;
      const auto entry = table.find(authored[i]);
      Check(entry != table.end());
      const auto text = entry->second.find(language);
      Check(text != entry->second.end() && !text->second.empty() && text->second == shown);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    eng::Log::SetSink([](const eng::LogEntry&) {});
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LocalizationTable table;
  bool accepted = true;
  try {
    table = flow::ParseLocalizationTable(text);
  } catch (const std::runtime_error&) {
    accepted = false;
  }
  if (accepted) Check(flow::ParseLocalizationTable(Write(table)) == table);

  const fs::path folder = MakeFolder();
  fs::create_directories(folder / "localization");
  std::ofstream(folder / "localization" / "localization_Fuzz.json", std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  Localise(accepted ? table : LocalizationTable{}, folder);
  fs::remove_all(folder);
  return 0;
}
