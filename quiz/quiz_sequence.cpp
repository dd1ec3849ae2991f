#include "quiz/quiz_sequence.h"

#include <utility>

#include "engine/core/engine.h"

namespace quiz::QuizSequence {

namespace {
// One per engine: two worlds may each run a sequence.
struct Slot {
  GameCountSource source;
};
}  // namespace

void SetGameCountSource(eng::Engine& engine, GameCountSource source) {
  engine.Service<Slot>().source = std::move(source);
}

std::optional<int> GameCount(eng::Engine& engine) {
  const GameCountSource& source = engine.Service<Slot>().source;
  return source ? source() : std::nullopt;
}

}  // namespace quiz::QuizSequence
