/*
 * Turns a list of clue entries into a typed-answer round on top of the base game's play order and
 * countdown. StartGame opens the round, builds the order and shows the first entry; each
 * submission then passes through OnAnswerSubmitted, which scores it, reveals another clue or
 * queues the next entry. The number of revealed clues ties these steps together: it sets the
 * points of a right answer and decides when a wrong one ends the entry. The base's delayed step
 * comes back through ShowNextItem to ShowNextEntry, which resets the controls, until the order is
 * used up or the round closes.
 */
#include "quiz/tre_indizi_controller.h"

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "quiz/answer_match.h"

namespace quiz {

QS_COMPONENT(TreIndiziController, "TreIndiziController") {
  t.Base<QuizGameController>()
      .Field("entries", &TreIndiziController::entries, "Indizi")
      .Field("randomOrder", &TreIndiziController::randomOrder)
      .Field("pointsPerClueCount", &TreIndiziController::pointsPerClueCount)
      .Field("delayBeforeNextEntry", &TreIndiziController::delayBeforeNextEntry)
      .Field("answerFeedbackDuration", &TreIndiziController::answerFeedbackDuration)
      .Field("clue2Panel", &TreIndiziController::clue2Panel, "Elements")
      .Field("clue3Panel", &TreIndiziController::clue3Panel)
      .Field("clue1Text", &TreIndiziController::clue1Text)
      .Field("clue1Border", &TreIndiziController::clue1Border)
      .Field("clue2Text", &TreIndiziController::clue2Text)
      .Field("clue2Border", &TreIndiziController::clue2Border)
      .Field("clue3Text", &TreIndiziController::clue3Text)
      .Field("clue3Border", &TreIndiziController::clue3Border)
      .Field("answerInput", &TreIndiziController::answerInput)
      .Field("answerInputBackground", &TreIndiziController::answerInputBackground)
      .Field("confirmButton", &TreIndiziController::confirmButton)
      .Field("confirmButtonBackground", &TreIndiziController::confirmButtonBackground)
      .Field("correctAnswerColor", &TreIndiziController::correctAnswerColor)
      .Field("wrongAnswerColor", &TreIndiziController::wrongAnswerColor)
      .Op("ShowNextEntry", &TreIndiziController::ShowNextEntry)
      .Op("ShowNextClue", &TreIndiziController::ShowNextClue)
      .Op("ShowCorrectAnswer", &TreIndiziController::ShowCorrectAnswer);
}

template <class T>
T* TreIndiziController::Required(const eng::Ref<T>& ref, const char* name) {
  if (T* target = ref.get()) return target;
  // The name is both the warning key and part of the text, so several methods that miss the same
  // reference produce one warning per run between them.
  WarnMissingOnce(name, std::string("[TreIndiziController] Riferimento mancante (") + name +
                            "): il passo che lo usa viene saltato.");
  return nullptr;
}

// The neutral colours are read here, before any flash has tinted the backgrounds. Read later, they
// could pick up a verdict colour or a half-finished fade, and every later reset would return to
// that.
void TreIndiziController::Awake() {
  if (eng::Image* background = answerInputBackground.get()) answerInputNeutralColor = background->color;
  if (eng::Image* background = confirmButtonBackground.get()) confirmButtonNeutralColor = background->color;
  if (eng::InputField* field = answerInput.get()) {
    submitListener_ = field->onSubmit.Connect([this](const std::string& value) { OnAnswerSubmitted(value); });
  }
  if (eng::Button* button = confirmButton.get()) {
    confirmListener_ = button->onClick.Connect([this] { ConfirmAnswer(); });
  }
}

void TreIndiziController::OnDestroy() {
  submitListener_.Disconnect();
  confirmListener_.Disconnect();
}

// The play order is not rebuilt here. Until the next StartGame the old order stays in use, with
// its indices checked against the new list's size.
void TreIndiziController::SetEntries(std::vector<TreIndiziEntry> value) { entries = std::move(value); }

void TreIndiziController::Init() {
  QuizGameController::Init();
  currentScore = 0;
  roundActive = false;
}

void TreIndiziController::StartGame() {
  // Must come first: TakeNextItem gives nothing while the round is inactive. If the countdown has
  // already closed the round on return, ShowNextEntry below shows nothing.
  QuizGameController::StartGame();  // opens the round
  BuildEntryOrder();
  ShowNextEntry();
}

void TreIndiziController::BuildEntryOrder() { BuildPlayOrder(static_cast<int>(entries.size()), randomOrder); }

void TreIndiziController::ShowNextEntry() {
  const std::optional<int> index = TakeNextItem(static_cast<int>(entries.size()));
  if (!index) return;
  const TreIndiziEntry& e = entries[*index];
  // All three texts are filled at once while panels 2 and 3 are hidden below, so revealing a clue
  // later only has to activate its panel.
  if (eng::Label* text = Required(clue1Text, "clue1Text")) text->SetText(e.clue1);
  if (eng::Label* text = Required(clue2Text, "clue2Text")) text->SetText(e.clue2);
  if (eng::Label* text = Required(clue3Text, "clue3Text")) text->SetText(e.clue3);
  if (eng::Object* panel = Required(clue2Panel, "clue2Panel")) panel->SetActive(false);
  if (eng::Object* panel = Required(clue3Panel, "clue3Panel")) panel->SetActive(false);
  revealedClueCount = 1;
  if (eng::Image* background = Required(answerInputBackground, "answerInputBackground")) {
    // A fade left from the last verdict would go on writing the colour and undo the reset on the
    // next line.
    eng::KillColourTween(background);
    background->color = answerInputNeutralColor;
  }
  if (eng::Image* background = confirmButtonBackground.get()) {
    eng::KillColourTween(background);
    background->color = confirmButtonNeutralColor;
  }
  if (eng::InputField* field = Required(answerInput, "answerInput")) field->SetText("");
  // Undoes the lock that GoToNextEntry set for the delay.
  SetInputsInteractable(true);
  FocusAnswer();
}

void TreIndiziController::ShowNextClue() {
  if (revealedClueCount == 1) {
    // The count advances even if the panel is missing, so scoring and the end of the entry still
    // work.
    revealedClueCount = 2;
    if (eng::Object* panel = Required(clue2Panel, "clue2Panel")) panel->SetActive(true);
  } else if (revealedClueCount == 2) {
    revealedClueCount = 3;
    if (eng::Object* panel = Required(clue3Panel, "clue3Panel")) panel->SetActive(true);
  }
}

void TreIndiziController::ConfirmAnswer() {
  if (eng::InputField* field = Required(answerInput, "answerInput")) OnAnswerSubmitted(field->Text());
}

// Shared by the field's submit and the confirm button. With the default points 3, 2, 1: a wrong
// first answer raises the clue count from 1 to 2, and a right second answer then earns slot 1,
// which is 2 points. Blank input costs nothing and reveals no clue.
void TreIndiziController::OnAnswerSubmitted(const std::string& value) {
  if (!roundActive) return;
  if (IsBlankAnswer(value)) {
    // Enter gave up the field's focus; take it back so the next keys land.
    FocusAnswer();
    return;
  }
  const TreIndiziEntry* e = CurrentEntry();
  if (!e) return;  // no item shown (an empty list): nothing to judge

  if (AnswerMatchesAny(value, e->acceptedAnswers)) {
    currentScore += PointsFor(revealedClueCount);
    ShowCorrectAnswerFeedback();
    // roundActive stays true during the delay, so it is the input lock in GoToNextEntry that keeps
    // the same answer from being confirmed and scored again.
    GoToNextEntry();
    return;
  }

  ShowWrongAnswerFeedback();
  if (e->acceptedAnswers.empty())
    // Nothing could have matched: keep what the player typed in view.
    WarnMissingOnce("acceptedAnswers",
                    "[TreIndiziController] Una voce non ha risposte accettate: ogni risposta conta come sbagliata.");
  else if (eng::InputField* field = Required(answerInput, "answerInput"))
    field->SetText("");
  FocusAnswer();
  // Tested before ShowNextClue raises the count: wrong answers at 1 and 2 reveal clues 2 and 3,
  // and a wrong one at 3 moves on to the next entry.
  if (revealedClueCount > 2)
    GoToNextEntry();
  else
    ShowNextClue();
}

int TreIndiziController::PointsFor(int cluesShown) const {
  const int slot = cluesShown - 1;
  // The list length comes from scene data, so it may be shorter than three. With only {3, 2}, a
  // right answer on the third clue looks for slot 2 and earns 0.
  return slot >= 0 && slot < static_cast<int>(pointsPerClueCount.size()) ? pointsPerClueCount[slot] : 0;
}

void TreIndiziController::ShowCorrectAnswerFeedback() { Flash(correctAnswerColor); }
void TreIndiziController::ShowWrongAnswerFeedback() { Flash(wrongAnswerColor); }

void TreIndiziController::Flash(eng::Color verdict) {
  if (eng::Image* background = Required(answerInputBackground, "answerInputBackground")) {
    // Two quick wrong answers can overlap. Without stopping the first fade, both would write the
    // same colour; the new one starts from the full verdict colour and ends at the neutral one
    // saved in Awake.
    eng::KillColourTween(background);
    background->color = verdict;
    eng::FadeColour(background, answerInputNeutralColor, answerFeedbackDuration);
  }
  if (eng::Image* background = confirmButtonBackground.get()) {
    eng::KillColourTween(background);
    background->color = verdict;
    eng::FadeColour(background, confirmButtonNeutralColor, answerFeedbackDuration);
  }
}

void TreIndiziController::GoToNextEntry() {
  SetInputsInteractable(false);
  QueueNextItem(NextEntryAfterDelay());
}

// The base routine calls the virtual ShowNextItem after the wait, which leads back to
// ShowNextEntry.
eng::Routine TreIndiziController::NextEntryAfterDelay() { return NextItemAfterDelay(delayBeforeNextEntry); }

// Only a reveal: the score, the clue count and the input lock stay as they are. No fade is
// started, so the colour holds until the next flash or the next entry resets it.
void TreIndiziController::ShowCorrectAnswer() {
  const TreIndiziEntry* e = CurrentEntry();
  if (!e) return;  // before the first item
  if (eng::Image* background = Required(answerInputBackground, "answerInputBackground")) {
    eng::KillColourTween(background);
    background->color = correctAnswerColor;
  }
  if (e->acceptedAnswers.empty()) return;
  if (eng::InputField* field = Required(answerInput, "answerInput")) field->SetText(e->acceptedAnswers.front());
}

void TreIndiziController::OnRoundEnd() {
  roundActive = false;
  SetInputsInteractable(false);
}

// The pointer refers into entries, so it must not be kept once SetEntries or any other change to
// the list may have run.
const TreIndiziEntry* TreIndiziController::CurrentEntry() const {
  const std::optional<int> index = CurrentItem(static_cast<int>(entries.size()));
  return index ? &entries[*index] : nullptr;
}

void TreIndiziController::SetInputsInteractable(bool interactable) {
  if (eng::InputField* field = Required(answerInput, "answerInput")) field->SetInteractable(interactable);
  if (eng::Button* button = confirmButton.get()) button->SetInteractable(interactable);
}

// Takes the reference directly, so a missing field is passed over without a warning of its own.
void TreIndiziController::FocusAnswer() {
  if (eng::InputField* field = answerInput.get()) field->ActivateInputField();
}

}  // namespace quiz
