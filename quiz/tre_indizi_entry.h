#pragma once
// One Dav Arured item: up to three clues and the answers that count as right.
// Read from scene files and episode files alike; keys left out of a file
// keep the defaults below.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quiz {

struct TreIndiziEntry {
  std::string clue1;  // shown with the item
  std::string clue2;
  std::string clue3;
  // Any of them counts; the first is the one shown as the right answer.
  std::vector<std::string> acceptedAnswers{""};

  friend bool operator==(const TreIndiziEntry&, const TreIndiziEntry&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TreIndiziEntry, clue1, clue2, clue3, acceptedAnswers)

}  // namespace quiz
