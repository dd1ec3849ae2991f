#pragma once
// TreIndiziController: Dav Arured, the quiz game with three clues and a typed
// answer.
//
// Each item shows its first clue; the player types an answer and confirms
// it (the field's submit or the confirm button). A right answer earns
// pointsPerClueCount[clues shown - 1]; a wrong one reveals the next clue,
// and a wrong one on the third clue ends the item without points. Answers
// match an accepted answer with surrounding Unicode white space trimmed and
// letter case ignored (see answer_match.h). Either way, after
// delayBeforeNextEntry the next item follows; the game closes when the items
// are used up or the countdown runs out (see QuizGameController). In
// TV-episode scenes ShowNextEntry, ShowNextClue and ShowCorrectAnswer come
// from timeline signals.
//
// Bad data is played safely: submissions while no item is shown are
// ignored; a clue count without an entry in pointsPerClueCount earns 0; an
// item without accepted answers judges every answer wrong and leaves the
// typed text in the field.
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/math.h"
#include "quiz/quiz_game_controller.h"
#include "quiz/tre_indizi_entry.h"

namespace eng {
class Image;
class InputField;
}  // namespace eng

namespace quiz {

class TreIndiziController : public QuizGameController {
 public:
  // Indizi
  std::vector<TreIndiziEntry> entries;
  bool randomOrder = true;
  std::vector<int> pointsPerClueCount{3, 2, 1};  // by clues shown: 1, 2, 3
  float delayBeforeNextEntry = 1.5f;
  float answerFeedbackDuration = 0.6f;  // the flash's return to neutral
  // Elements
  eng::Ref<eng::Object> clue2Panel;  // required
  eng::Ref<eng::Object> clue3Panel;  // required
  eng::Ref<eng::Label> clue1Text;    // required
  eng::Ref<eng::Image> clue1Border;
  eng::Ref<eng::Label> clue2Text;  // required
  eng::Ref<eng::Image> clue2Border;
  eng::Ref<eng::Label> clue3Text;  // required
  eng::Ref<eng::Image> clue3Border;
  eng::Ref<eng::InputField> answerInput;       // required
  eng::Ref<eng::Image> answerInputBackground;  // required; flashes the verdict
  eng::Ref<eng::Button> confirmButton;         // optional
  eng::Ref<eng::Image> confirmButtonBackground;  // optional; flashes with the field
  eng::Color correctAnswerColor{0.3f, 0.8f, 0.3f, 1};
  eng::Color wrongAnswerColor{0.85f, 0.3f, 0.3f, 1};

  // Replaces the items; the flow controllers call it before Init.
  void SetEntries(std::vector<TreIndiziEntry> value);
  void Init() override;
  void StartGame() override;
  // The next item, or with the list used up the end of the game.
  void ShowNextEntry();
  // Reveals the second, then the third clue; nothing with three shown.
  void ShowNextClue();
  // Writes the current item's first accepted answer into the field in the
  // right-answer colour; nothing before the first item.
  void ShowCorrectAnswer() override;
  void ShowNextItem() override { ShowNextEntry(); }

  // The play order and how much of it has been shown.
  const std::vector<int>& entryOrder() const { return PlayOrder(); }
  int entryOrderCursor() const { return PlayOrderCursor(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnRoundEnd() override;

 private:
  void BuildEntryOrder();
  void ConfirmAnswer();
  void OnAnswerSubmitted(const std::string& value);
  void ShowCorrectAnswerFeedback();
  void ShowWrongAnswerFeedback();
  void Flash(eng::Color verdict);
  void GoToNextEntry();
  eng::Routine NextEntryAfterDelay();

  const TreIndiziEntry* CurrentEntry() const;
  int PointsFor(int cluesShown) const;
  void SetInputsInteractable(bool interactable);
  void FocusAnswer();
  // The reference's target, or null with a warning (once a run) naming it.
  template <class T>
  T* Required(const eng::Ref<T>& ref, const char* name);

  eng::Color answerInputNeutralColor;
  eng::Color confirmButtonNeutralColor;
  int revealedClueCount = 1;
  // Listeners added in Awake, removed on destruction (the controls may outlive the game).
  eng::Connection submitListener_;
  eng::Connection confirmListener_;
};

}  // namespace quiz
