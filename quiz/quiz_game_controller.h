#pragma once
// QuizGameController: the base of the three quiz games.
//
// A quiz game is a component on an object of its own that carries a
// CanvasGroup (its opacity). The game has an intro page (start button,
// optional intro music) and a game page (question area, inputs, countdown
// label). The base owns what the games share:
//   Init         intro page on, game page off; the start button waits for
//                the intro music to end
//   StartGame    game page on, the countdown (GameRoutine) starts
//   countdown    one-second steps on scaled time; at 0 the gong and the
//                closing (unless autoEndOnTimeout is off)
//   closing      OnRoundEnd, 1 s, a 0.4 s fade of the CanvasGroup to 0, then
//                the object deactivates itself; flow controllers wait on
//                IsActive() for that
//   EndRoundEarly  stops the countdown, shows 00:00, optionally closes
//   Hide/ShowHiddenQuestion  hide the game page's children except the
//                countdown's branch, and bring them back
//
// The play pattern shared by the games lives here once, for subclasses:
//   roundActive        false after Init; set by the base StartGame before
//                      the countdown starts; cleared as the closing begins
//                      (before OnRoundEnd). Games ignore answers while it
//                      is false, and overrides must not set it themselves: a
//                      countdown that ends at once (gametime <= 0) has
//                      closed the round by the time the base returns
//   BuildPlayOrder(n, shuffle)  0..n-1, Fisher-Yates shuffled on request;
//                      the cursor goes back to 0
//   TakeNextItem(n)    steps of "show the next item": none while the round
//                      is not active (before StartGame), while the closing
//                      runs, or when there are no items; EndRoundEarly(true) when the
//                      order is used up; else the hidden question comes
//                      back, the cursor advances and the item's index is
//                      returned
//   CurrentItem(n)     the item shown last (play order just before the
//                      cursor), none before the first
//   NextItemAfterDelay(s)  the delayed next step: a routine that waits s
//                      scaled seconds, then calls ShowNextItem() if the
//                      round is still active; games start it through
//                      QueueNextItem, which keeps one at a time, and Init and
//                      StartGame drop it, so a restart during the delay
//                      begins with its own first item
// A game overrides Init (base first, then its score and roundActive reset),
// StartGame (base first, then BuildPlayOrder and its first item), OnRoundEnd
// (lock its inputs), ShowNextItem (its own public "show next" step) and
// ShowCorrectAnswer (its reveal).
//
// Required references (timerLabel, the CanvasGroup on the object) that are
// missing skip the step that needs them, with one warning per reference and
// run (Init starts a run).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace eng {
class AudioSource;
class Button;
class CanvasGroup;
class Label;
class Object;
}  // namespace eng

namespace quiz {

class QuizGameController : public eng::Component {
 public:
  // Settings
  float gametime = 180;           // the countdown's starting value, seconds
  bool autoEndOnTimeout = true;   // at 0: gong and closing; false: stays open
  // Elements
  eng::Ref<eng::Object> introPanel;        // optional
  eng::Ref<eng::Object> gamePanel;         // optional; its direct children are what HideCurrentQuestion hides
  eng::Ref<eng::Label> timerLabel;         // required once the game starts
  eng::Ref<eng::Button> introStartButton;  // optional
  // Audio
  eng::Ref<eng::AudioSource> introMusicSource;  // optional; expected to play on activation
  eng::Ref<eng::AudioSource> gongAudioSource;   // optional

  // Points of the current run; each game zeroes it in Init.
  int currentScore = 0;

  // Prepares the intro page. Overrides call the base first.
  virtual void Init();
  // Leaves the intro page and starts the countdown; a countdown or closing
  // still running is stopped first. Overrides call the base first.
  virtual void StartGame();
  // Stops the countdown (or a closing) at once and shows 00:00; with true
  // the closing runs (without the gong). With false the game stays as it is.
  void EndRoundEarly(bool call_end_routine = true);
  // Hides the game page's active direct children except the countdown's
  // branch; does nothing while something is already hidden.
  void HideCurrentQuestion();
  // The game's own "show the next item" step, called by the delayed next
  // step and by the TV episode's signals.
  virtual void ShowNextItem() {}
  // The game's own reveal of the right answer (the TV episode's signal).
  virtual void ShowCorrectAnswer() {}

  // The CanvasGroup on the game's own object, as Init found it; null before.
  eng::CanvasGroup* Canvas() const;
  // True while the component is active and enabled.
  bool IsActive() const { return IsActiveAndEnabled(); }

 protected:
  // The countdown, run by StartGame.
  virtual eng::Routine GameRoutine();
  // First step of the closing: games clear roundActive and lock their inputs.
  virtual void OnRoundEnd() {}

  void ShowHiddenQuestion();
  eng::Routine EndRoundRoutine();

  // Play pattern (see the file comment).
  void BuildPlayOrder(int itemCount, bool shuffle);
  std::optional<int> TakeNextItem(int itemCount);
  // Both give only indices below itemCount, so an item array that shrank
  // after the order was built is never read out of range.
  std::optional<int> CurrentItem(int itemCount) const;
  const std::vector<int>& PlayOrder() const { return playOrder_; }
  int PlayOrderCursor() const { return playOrderCursor_; }
  eng::Routine NextItemAfterDelay(float seconds);
  // Starts `delay` (a game's delayed next step) in place of one still waiting.
  void QueueNextItem(eng::Routine delay);

  // Logs the warning `message` (with this object as context) the first time
  // in a run that the reference named `key` is found missing.
  void WarnMissingOnce(const std::string& key, const std::string& message);

  bool roundActive = false;
  eng::RoutineHandle currentGameRoutine;  // the countdown or the closing
  float currentGametime = 0;              // seconds left, as last shown

 private:
  static std::string FormatTime(float seconds);
  eng::Object* FindTimerRoot() const;
  eng::Routine EnableIntroStartButtonAfterMusic();
  void StopGameRoutine();
  void RestoreOpacityAfterClosing();
  bool Closing() const;
  void WriteTimer();

  eng::Ref<eng::CanvasGroup> canvas_;
  std::vector<eng::Ref<eng::Object>> hiddenQuestionObjects;
  std::vector<int> playOrder_;
  int playOrderCursor_ = 0;
  eng::RoutineHandle introButtonRoutine_;
  eng::RoutineHandle nextItemRoutine_;
  eng::TweenHandle closingFade_;
  // The closing has faded the canvas: a restart must make the game visible
  // again (a flow that restores opacity itself is unaffected).
  bool closingDimmed_ = false;
  bool closing_ = false;  // currentGameRoutine has reached the closing
  std::vector<std::string> warned_;
};

}  // namespace quiz
