#pragma once
// One Dozod Ededez item: a prompt and its texts in the right order. Read
// from scene files and episode files alike; keys left out of a file keep the
// defaults below.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quiz {

struct LineaGiustaEntry {
  std::string prompt;  // the instruction shown above the rows
  // First row first; one text per row on screen.
  std::vector<std::string> correctOrder{"", "", "", ""};

  friend bool operator==(const LineaGiustaEntry&, const LineaGiustaEntry&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(LineaGiustaEntry, prompt, correctOrder)

}  // namespace quiz
