#include "quiz/quiz_game_score_link.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "quiz/punteggio_controller.h"
#include "quiz/quiz_game_controller.h"

namespace quiz {

QS_COMPONENT(QuizGameScoreLink, "QuizGameScoreLink") {
  t.Field("quizGame", &QuizGameScoreLink::quizGame)
      .Field("punteggioPanel", &QuizGameScoreLink::punteggioPanel)
      .Field("quizGameIndex", &QuizGameScoreLink::quizGameIndex);
}

void QuizGameScoreLink::Start() {
  if (!quizGame || !punteggioPanel) {
    eng::Log::Warning("[QuizGameScoreLink] Servono quizGame e punteggioPanel: il punteggio non verrà mostrato.",
                      object());
    return;
  }
  StartRoutine(FollowGame());
}

eng::Routine QuizGameScoreLink::FollowGame() {
  auto playing = [this] { return quizGame && quizGame->IsActive(); };
  // The game may still be waiting to be shown; it has ended once it was
  // active and no longer is.
  co_await eng::WaitUntil(playing);
  co_await eng::WaitWhile(playing);
  QuizGameController* game = quizGame.get();
  PunteggioController* panel = punteggioPanel.get();
  if (!game || !panel) co_return;  // destroyed meanwhile
  panel->UpdateScore(quizGameIndex, game->currentScore);
  panel->object()->SetActive(true);
  panel->OpenPanel(quizGameIndex);
}

}  // namespace quiz
