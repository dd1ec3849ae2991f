#pragma once
// QuizController: runs a single-player episode scene, as its single
// instance. On its first frame it hides every panel behind the opaque fade
// panel, picks the stored episode ("current_episodio") from episodioList,
// hands its items to the quiz games and shows the player's name; 1 s later
// the sequence runs. For each quiz game in list order: the header and the
// game fade in, the player starts it from its intro page, and once it has
// closed itself its score goes to the score panel, which is shown until it
// closes. After the last game the end panel fades in.
//
// Choosing the episode: the first non-empty entry whose idpuntata matches;
// failing that the first non-empty entry, with a warning; with no usable
// entry at all, a warning and no quiz game is played (the end panel follows
// the opening fade). Missing entries of quizGamePanels are skipped; the
// others keep their list position as their score row's index.
//
// Timing: everything runs on scaled game time except the pause modal's two
// fades, which run on unscaled time so that the modal works while paused.
// The exits (restart, main menu, quit) therefore wait while the game is
// paused; AbandonGame resumes time first. Every fade first stops the one
// running on its panel, so a second press never doubles a load or leaves
// the game paused behind a closed modal.
//
// The score panel learns the number of quiz games from this instance
// through quiz::QuizSequence.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/routine.h"
#include "flow/episodio.h"

namespace eng {
class CanvasGroup;
class Label;
}  // namespace eng

namespace quiz {
class PunteggioController;
class QuizGameController;
}  // namespace quiz

namespace flow {

class QuizController : public eng::Component {
 public:
  // Setttings
  std::vector<EpisodioRef> episodioList;  // the first usable entry is the fallback
  // Panels
  eng::Ref<eng::Label> playerNamelabel;
  eng::Ref<eng::CanvasGroup> header;
  std::vector<eng::Ref<quiz::QuizGameController>> quizGamePanels;  // in play order
  eng::Ref<quiz::PunteggioController> punteggioPanel;
  eng::Ref<eng::CanvasGroup> fineGiocoPanel;
  eng::Ref<eng::CanvasGroup> fadePanel;
  eng::Ref<eng::CanvasGroup> pauseModalPanel;

  static constexpr float kStartDelay = 1.0f;      // scene start to the sequence
  static constexpr float kFadePanelOut = 0.6f;
  static constexpr float kStepDelay = 1.0f;       // the pauses between the steps of the sequence
  static constexpr float kHeaderFade = 0.6f;
  static constexpr float kQuizGameFadeIn = 0.6f;
  static constexpr float kEndPanelFadeIn = 1.0f;
  static constexpr float kExitFade = 0.4f;
  static constexpr float kPauseFade = 0.3f;       // unscaled

  // The scene's single instance, or null.
  static QuizController* Instance(eng::Engine& engine);

  // The name read from the stored settings at start-up.
  const std::string& PlayerName() const { return playerName_; }
  // The episode being played; null before start-up or when none is usable.
  EpisodioRef Episodio() const;
  int QuizGameCount() const { return static_cast<int>(quizGamePanels.size()); }

  // Scene controls.
  void RestartGame();
  void ReturnToMainMenu();
  void AbandonGame();
  void CloseApp();
  void OpenPauseModal();
  void ClosePauseModal();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Index into episodioList, or -1 when no entry is usable.
  int FindEpisodioIndex(int id_puntata) const;
  void LoadEpisodioQuestions(const flow::Episodio& episodio);
  eng::Routine StartupRoutine();
  eng::Routine QuizRoutine();
  // Plays the quiz game at `index`: shown, waited on, scored.
  eng::Routine PlayQuizGame(int index);
  void WarnMissingReferences() const;
  // Shows the fade panel from transparent and fades it opaque, then `then`.
  void FadeToBlack(std::function<void()> then);

  eng::RoutineHandle currentQuizRoutine;
  int currentEpisodioIndex = -1;
  int currentQuizgameIndex = 0;
  std::string playerName_ = "Giocatore";
};

}  // namespace flow
