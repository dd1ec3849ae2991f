#pragma once
// QuizGameScoreLink: once a quiz game has closed itself, gives its score to
// the score panel and opens the panel, as the single-player sequence does
// after each game. For scenes that play one quiz game on its own (the demo
// scenes); episode scenes use the sequence instead.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/routine.h"

namespace quiz {

class PunteggioController;
class QuizGameController;

class QuizGameScoreLink : public eng::Component {
 public:
  eng::Ref<QuizGameController> quizGame;
  eng::Ref<PunteggioController> punteggioPanel;
  int quizGameIndex = 0;  // the game's row on the panel

 protected:
  void Start() override;

 private:
  eng::Routine FollowGame();
};

}  // namespace quiz
