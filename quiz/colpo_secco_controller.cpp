/*
 * Runs a multiple-choice round on top of QuizGameController, which supplies the play order, the
 * current item and the delayed advance. StartGame builds an order over the indices of `questions`
 * and shows the first. A click then reaches OnAnswerClicked, which locks the buttons, judges and
 * queues the next question; showing that one unlocks them again. The current question is looked up
 * by index each time, not copied.
 */
#include "quiz/colpo_secco_controller.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace quiz {

using Talvorin::UI::ButtonAnswer;

QS_COMPONENT(ColpoSeccoController, "ColpoSeccoController") {
  t.Base<QuizGameController>()
      .Field("questions", &ColpoSeccoController::questions, "Domande")
      .Field("randomOrder", &ColpoSeccoController::randomOrder)
      .Field("pointsPerCorrectAnswer", &ColpoSeccoController::pointsPerCorrectAnswer)
      .Field("delayBeforeNextQuestion", &ColpoSeccoController::delayBeforeNextQuestion)
      .Field("questionText", &ColpoSeccoController::questionText, "Elements")
      .Field("answerButtons", &ColpoSeccoController::answerButtons)
      .Op("ShowNextQuestion", &ColpoSeccoController::ShowNextQuestion)
      .Op("ShowCorrectAnswer", &ColpoSeccoController::ShowCorrectAnswer);
}

void ColpoSeccoController::Awake() {
  subscriptions_.clear();
  // Only buttons present now get a listener; a reference filled in later would show answers but
  // its taps would not arrive here.
  for (auto& ref : answerButtons)
    if (ButtonAnswer* b = ref.get())
      subscriptions_.push_back(b->Clicked.Connect([this](ButtonAnswer* clicked) { OnAnswerClicked(clicked); }));
}

void ColpoSeccoController::OnDestroy() {
  subscriptions_.clear();  // the buttons may outlive the game
}

void ColpoSeccoController::SetQuestions(std::vector<ColpoSeccoQuestion> value) { questions = std::move(value); }

void ColpoSeccoController::Init() {
  QuizGameController::Init();
  currentScore = 0;
  // Taps are ignored until StartGame opens the round.
  roundActive = false;
}

void ColpoSeccoController::StartGame() {
  QuizGameController::StartGame();  // opens the round
  // The order must exist before ShowNextQuestion takes its first item from it.
  BuildQuestionOrder();
  ShowNextQuestion();
}

void ColpoSeccoController::BuildQuestionOrder() { BuildPlayOrder(static_cast<int>(questions.size()), randomOrder); }

void ColpoSeccoController::ShowNextQuestion() {
  const std::optional<int> index = TakeNextItem(static_cast<int>(questions.size()));
  if (!index) return;
  const ColpoSeccoQuestion& q = questions[*index];
  if (eng::Label* text = questionText.get())
    text->SetText(q.question);
  else
    WarnMissingOnce("questionText",
                    "[ColpoSeccoController] Nessuna etichetta della domanda (questionText): la domanda non verrà "
                    "mostrata.");
  // The buttons set the count, not the answers: with 4 buttons and 3 answers, button 3 gets an
  // empty text, which also clears the previous question's; a fifth answer would not be shown.
  for (int i = 0; i < static_cast<int>(answerButtons.size()); ++i) {
    ButtonAnswer* b = AnswerButton(i);
    if (!b) continue;
    b->SetText(i < static_cast<int>(q.answers.size()) ? q.answers[i] : std::string());
    // Clears the last verdict and also lifts the lock OnAnswerClicked put on the button.
    b->ResetState();
  }
}

void ColpoSeccoController::OnAnswerClicked(ButtonAnswer* button) {
  if (!roundActive) return;
  const ColpoSeccoQuestion* q = CurrentQuestion();
  if (!q) return;  // no question shown yet: nothing to judge
  // Locked before judging, so a second tap during the delay cannot score again or queue another
  // advance.
  SetButtonsInteractable(false);
  const int correct = q->correctAnswerIndex;
  const bool correctIsButton = CheckCorrectIndex(correct);
  // Judged by which button was tapped, not by its text. With correctAnswerIndex 2, a tap on button
  // 0 marks 0 wrong and 2 right and leaves the score alone. The range check comes first because it
  // guards the indexing.
  if (correctIsButton && answerButtons[correct].get() == button) {
    button->ShowCorrect();
    currentScore += pointsPerCorrectAnswer;
  } else {
    button->ShowWrong();
    if (correctIsButton)
      if (ButtonAnswer* right = AnswerButton(correct)) right->ShowCorrect();
  }
  QueueNextItem(NextQuestionAfterDelay());
}

eng::Routine ColpoSeccoController::NextQuestionAfterDelay() { return NextItemAfterDelay(delayBeforeNextQuestion); }

void ColpoSeccoController::ShowCorrectAnswer() {
  const ColpoSeccoQuestion* q = CurrentQuestion();
  if (!q || !CheckCorrectIndex(q->correctAnswerIndex)) return;
  if (ButtonAnswer* right = AnswerButton(q->correctAnswerIndex)) right->ShowCorrect();
}

void ColpoSeccoController::OnRoundEnd() {
  roundActive = false;
  SetButtonsInteractable(false);
}

const ColpoSeccoQuestion* ColpoSeccoController::CurrentQuestion() const {
  const std::optional<int> index = CurrentItem(static_cast<int>(questions.size()));
  return index ? &questions[*index] : nullptr;
}

ButtonAnswer* ColpoSeccoController::AnswerButton(int index) {
  // The index is not checked here: callers loop over the buttons or pass CheckCorrectIndex first.
  if (ButtonAnswer* b = answerButtons[index].get()) return b;
  const std::string key = "answerButtons[" + std::to_string(index) + "]";
  WarnMissingOnce(key, "[ColpoSeccoController] Pulsante di risposta mancante (" + key + "): viene saltato.");
  return nullptr;
}

bool ColpoSeccoController::CheckCorrectIndex(int correct) {
  if (correct >= 0 && correct < static_cast<int>(answerButtons.size())) return true;
  // Logged at each call, not once, since the index belongs to the question and the next one may
  // differ. With 4 buttons, 0 to 3 pass and 4 or -1 fail.
  eng::Log::Warning("[ColpoSeccoController] correctAnswerIndex " + std::to_string(correct) +
                        " fuori dai pulsanti di risposta (" + std::to_string(answerButtons.size()) +
                        "): nessun pulsante viene evidenziato.",
                    object());
  return false;
}

void ColpoSeccoController::SetButtonsInteractable(bool interactable) {
  for (int i = 0; i < static_cast<int>(answerButtons.size()); ++i)
    if (ButtonAnswer* b = AnswerButton(i)) b->SetInteractable(interactable);
}

}  // namespace quiz
