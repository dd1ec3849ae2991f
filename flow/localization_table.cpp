/*
 * Turns the JSON text of a table into nested maps, dropping null texts and reporting each failure
 * it detects as one std::runtime_error.
 */
#include "flow/localization_table.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/json_parse.h"

namespace flow {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

}  // namespace

LocalizationTable ParseLocalizationTable(const std::string& text) {
  nlohmann::json j;
  try {
    j = eng::ParseJson(text);
  } catch (const eng::JsonError& e) {
    // Rethrown as the type that LocalizationManager::LoadTable catches.
    Bad(e.what());
  }
  LocalizationTable table;
  if (j.is_null()) return table;
  if (!j.is_object()) Bad("expected a JSON object of label texts");
  for (const auto& [key, entry] : j.items()) {
    // Creates the entry before the null check, so a key with a null entry stays in the table and
    // its lookups fall back to the key.
    auto& texts = table[key];
    if (entry.is_null()) continue;
    if (!entry.is_object()) Bad("\"" + key + "\": expected an object of texts by language");
    for (const auto& [language, value] : entry.items()) {
      if (value.is_null()) continue;
      if (!value.is_string()) Bad("\"" + key + "\".\"" + language + "\": expected a text");
      texts[language] = value.get<std::string>();
    }
  }
  return table;
}

}  // namespace flow
