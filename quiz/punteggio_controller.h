#pragma once
// PunteggioController: the single-player score panel, the single instance of
// its scene. After each quiz game the single-player sequence adds the game's
// score (UpdateScore) and opens the panel (OpenPanel). The panel shows one
// row per game played so far, the running total and the player's name; a
// time bar empties while it stays open, then it fades out and deactivates
// itself, which lets the sequence go on. After the last game the bar stays
// empty and the panel closes after the same time.
//
// Which game is the last comes from QuizSequence::GameCount(engine); without a
// running sequence every game counts as not the last.
//
// A score row is an object with at least two labels in it (itself
// included); the second in depth-first order, inactive ones included, shows
// the game's score.
#include "engine/core/component.h"
#include "engine/core/entity.h"

namespace eng {
class CanvasGroup;
class Image;
class Label;
class Object;
}  // namespace eng

namespace quiz {

class PunteggioController : public eng::Component {
 public:
  // Settings
  float punteggioTime = 10;  // seconds the panel stays open
  // Elements
  eng::Ref<eng::Label> playerNameLabel;  // the sequence writes the player's name
  eng::Ref<eng::Object> quizGameScoreRoot;  // its direct children are the rows, in play order
  eng::Ref<eng::Image> timeSlider;          // the time bar, shown by its fill
  eng::Ref<eng::Label> punteggioTotale;
  eng::Ref<eng::Label> punteggioTotaleSchermataFineGioco;

  // The scene's single instance, or null.
  static PunteggioController* Instance(eng::Engine& engine);

  // Shows the panel after the quiz game at `index` of the sequence. The
  // caller activates the panel's object first and waits while it stays active.
  void OpenPanel(int index);
  // Fades the panel out and deactivates it.
  void ClosePanel();
  // Writes `score` into the row of game `index` and adds it to the total.
  void UpdateScore(int index, int score);
  // Adds `value` to the total and shows the new total.
  void UpdatePunteggioTotale(int value);

  // The CanvasGroup on the panel's object, once OpenPanel or ClosePanel looked it up.
  eng::CanvasGroup* Canvas() const;
  int PunteggioTotale() const { return punteggioTotale_; }
  bool IsActive() const { return IsActiveAndEnabled(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  eng::CanvasGroup* FindCanvas();
  bool IsLastQuizGame(int index) const;
  void ShowRowsUpTo(int index);

  eng::Ref<eng::CanvasGroup> canvas_;
  int punteggioTotale_ = 0;
};

}  // namespace quiz
