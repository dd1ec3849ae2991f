#pragma once
// One Zuziz Ezuvu question: read from scene files and episode files alike.
// Keys left out of a file keep the defaults below.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quiz {

struct ColpoSeccoQuestion {
  std::string question;
  // In button order: answer i goes on answer button i.
  std::vector<std::string> answers{"", "", "", ""};
  // Position of the right answer in `answers`, and of its button.
  int correctAnswerIndex = 0;

  friend bool operator==(const ColpoSeccoQuestion&, const ColpoSeccoQuestion&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ColpoSeccoQuestion, question, answers, correctAnswerIndex)

}  // namespace quiz
