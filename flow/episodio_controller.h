#pragma once
// EpisodioController: the single instance of a TV-episode scene, in which a
// recorded episode plays back on a timeline inside the studio. On its first
// frame it writes the contestants' names on the two-contestant scoreboard and
// on the studio podiums, zeroes every score, hands the three quiz games their
// items and hides them. From then on it acts only when the episode timeline's
// signals call its operations (start a quiz game, step through its items,
// reveal, show the scoreboard, move on); the director calls CloseQuizGame
// when the timeline stops.
//
// The scoreboard and the podiums show the totals stored in `episodio`, never
// what the quiz games count while they play back. Operations act on the quiz
// game named by currentGiocoIndex; an index outside 0..2 leaves only their
// hiding steps. Without an episode the names and items are skipped, but the
// scene is still hidden and zeroed.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "flow/episodio.h"

namespace eng {
class CanvasGroup;
}  // namespace eng

namespace quiz {
class ColpoSeccoController;
class LineaGiustaController;
class PunteggioMultigiocatore;
class QuizGameController;
class TreIndiziController;
}  // namespace quiz

namespace flow {

class EpisodioController : public eng::Component {
 public:
  enum class Gioco : int { ColpoSecco = 0, TreIndizi = 1, LineaGiusta = 2 };

  // Info
  EpisodioRef episodio;
  // Minigiochi
  eng::Ref<eng::CanvasGroup> mainPanel;
  eng::Ref<quiz::PunteggioMultigiocatore> punteggioController;
  eng::Ref<quiz::ColpoSeccoController> colpoSeccoController;
  eng::Ref<quiz::TreIndiziController> treIndiziController;
  eng::Ref<quiz::LineaGiustaController> lineaGiustaController;

  int currentGiocoIndex = 0;

  // The scene's single instance, or null.
  static EpisodioController* Instance(eng::Engine& engine);

  // Timeline signals.
  void StartQuizGame(int index);
  void StartQuizGame();
  void StartColpoSecco();
  void StartTreIndizi();
  void StartLineaGiusta();
  void NextQuestion();
  void HideCurrentQuestion();
  void ShowNextClue();
  void ShowCorrectAnswer();
  void ShowPunteggio();
  void UpdateCurrentGameIndex();
  // The director, when the timeline stops: ends the current quiz game at once,
  // without its closing, and hides the scoreboard and the quiz games.
  void CloseQuizGame();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HideAll();
  void HideQuizGames();
  quiz::QuizGameController* CurrentGame() const;
  void WarnMissingReferences() const;
};

}  // namespace flow
