#pragma once
// A scene's localisation table: each label text as authored maps to its
// texts by language code. The resource holds one JSON object:
//   {"Gioca": {"it": "Gioca", "sc": "Giogat"}, "Esci": {"it": "Esci", "sc": null}}
// A null entry or a null text stands for a missing translation; such texts
// are left out of the parsed table (an entry stays, with what it has).
#include <map>
#include <string>

namespace flow {

using LocalizationTable = std::map<std::string, std::map<std::string, std::string>>;

// Parses a table; the JSON null gives an empty table. Throws
// std::runtime_error with the reader's message when the text is not JSON
// or not of the shape above.
LocalizationTable ParseLocalizationTable(const std::string& text);

}  // namespace flow
