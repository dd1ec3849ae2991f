#pragma once
// What the score panel needs to know of the single-player sequence, without
// quiz/ depending on the flow code that runs it: the sequence installs a
// source for its number of quiz games in its world while it is its scene's
// instance and removes it when it goes.
#include <functional>
#include <optional>

namespace eng {
class Engine;
}

namespace quiz::QuizSequence {

using GameCountSource = std::function<std::optional<int>()>;

// An empty source means no sequence is running in `engine`.
void SetGameCountSource(eng::Engine& engine, GameCountSource source);
// The number of quiz games of `engine`'s running sequence, or none without one.
std::optional<int> GameCount(eng::Engine& engine);

}  // namespace quiz::QuizSequence
