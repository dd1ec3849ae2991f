#include "quiz/quiz_sequence.h"

#include <utility>

namespace quiz::QuizSequence {

namespace {
GameCountSource& Source() {
  static GameCountSource source;
  return source;
}
}  // namespace

void SetGameCountSource(GameCountSource source) { Source() = std::move(source); }

std::optional<int> GameCount() {
  const GameCountSource& source = Source();
  return source ? source() : std::nullopt;
}

}  // namespace quiz::QuizSequence
