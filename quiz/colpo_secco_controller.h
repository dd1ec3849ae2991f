#pragma once
// ColpoSeccoController: Zuziz Ezuvu, the multiple-choice quiz game.
//
// Each question puts its answers on the answer buttons in order. A tap
// locks every button, colours the tapped one right or wrong (and the right
// one too after a wrong tap), adds pointsPerCorrectAnswer for a right one
// and, delayBeforeNextQuestion seconds later, shows the next question. The
// game ends when the questions are used up or the countdown runs out (see
// QuizGameController). In TV-episode scenes ShowNextQuestion and
// ShowCorrectAnswer come from timeline signals instead.
//
// Taps are ignored while no question is shown (an empty list). A question
// whose correctAnswerIndex lies outside the buttons counts every tap as
// wrong, highlights no button and logs a warning.
#include <vector>

#include "engine/core/entity.h"
#include "quiz/button_answer.h"
#include "quiz/colpo_secco_question.h"
#include "quiz/quiz_game_controller.h"

namespace quiz {

class ColpoSeccoController : public QuizGameController {
 public:
  // Domande
  std::vector<ColpoSeccoQuestion> questions;
  bool randomOrder = true;
  int pointsPerCorrectAnswer = 1;
  float delayBeforeNextQuestion = 1;
  // Elements
  eng::Ref<eng::Label> questionText;                             // required
  std::vector<eng::Ref<Talvorin::UI::ButtonAnswer>> answerButtons;  // in answer order; each required

  // Replaces the questions; the flow controllers call it before Init.
  void SetQuestions(std::vector<ColpoSeccoQuestion> value);
  void Init() override;
  void StartGame() override;
  // The next question, or with the list used up the end of the game.
  void ShowNextQuestion();
  // Colours the current question's right button; nothing before the first.
  void ShowCorrectAnswer() override;
  void ShowNextItem() override { ShowNextQuestion(); }

  // The play order and how much of it has been shown.
  const std::vector<int>& questionOrder() const { return PlayOrder(); }
  int questionOrderCursor() const { return PlayOrderCursor(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnRoundEnd() override;

 private:
  void BuildQuestionOrder();
  void OnAnswerClicked(Talvorin::UI::ButtonAnswer* button);
  eng::Routine NextQuestionAfterDelay();

  const ColpoSeccoQuestion* CurrentQuestion() const;
  // The answer button at `index`, or null (warned once) when it is missing.
  Talvorin::UI::ButtonAnswer* AnswerButton(int index);
  // True when `correct` names a button; otherwise warns and returns false.
  bool CheckCorrectIndex(int correct);
  void SetButtonsInteractable(bool interactable);

  std::vector<eng::Connection> subscriptions_;  // the answer buttons' clicks
};

}  // namespace quiz
