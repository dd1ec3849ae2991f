/*
 * Takes the score panel through the same cycle at each opening: stop what an earlier opening left
 * running, show the rows, fade in, wait punteggioTime, fade out and deactivate. The wait is
 * normally the time bar's fill tween and otherwise a delayed call, and both end in ClosePanel.
 * Scores take a separate path that needs no open panel: UpdateScore writes one row, then passes
 * the same value on to the running total and its two labels.
 */
#include "quiz/punteggio_controller.h"

#include <string>
#include <vector>

#include "engine/core/single_instance.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "quiz/quiz_sequence.h"

namespace quiz {

QS_COMPONENT(PunteggioController, "PunteggioController") {
  t.Field("punteggioTime", &PunteggioController::punteggioTime, "Settings")
      .Field("playerNameLabel", &PunteggioController::playerNameLabel, "Elements")
      .Field("quizGameScoreRoot", &PunteggioController::quizGameScoreRoot)
      .Field("timeSlider", &PunteggioController::timeSlider)
      .Field("punteggioTotale", &PunteggioController::punteggioTotale)
      .Field("punteggioTotaleSchermataFineGioco", &PunteggioController::punteggioTotaleSchermataFineGioco)
      .Op("OpenPanel", &PunteggioController::OpenPanel)
      .Op("ClosePanel", &PunteggioController::ClosePanel)
      .Op("UpdatePunteggioTotale", &PunteggioController::UpdatePunteggioTotale);
}

namespace {
constexpr float kFadeIn = 0.4f;
constexpr float kFadeOut = 0.5f;

std::string NoScoreLabelWarning(int index) {
  return "[PunteggioController] La riga " + std::to_string(index) +
         " non ha il testo del punteggio (servono almeno 2 Letrino).";
}

constexpr const char* kNoCanvas =
    "[PunteggioController] Nessun CanvasGroup sull'oggetto del pannello: il pannello non verrà sfumato.";
}  // namespace

PunteggioController* PunteggioController::Instance(eng::Engine& engine) { return engine.singletons().Get<PunteggioController>(); }

void PunteggioController::Awake() {
  if (!eng::ClaimSingleInstance(*this)) return;
}

void PunteggioController::OnDestroy() {
  eng::ReleaseSingleInstance(*this);
}

eng::CanvasGroup* PunteggioController::Canvas() const { return canvas_.get(); }

// Keeps the group once it is found. While there is none, every call looks again and warns again,
// so one opening and its closing log twice.
eng::CanvasGroup* PunteggioController::FindCanvas() {
  if (!canvas_) canvas_ = eng::Ref<eng::CanvasGroup>(GetComponent<eng::CanvasGroup>());
  if (!canvas_) eng::Log::Warning(kNoCanvas, object());
  return canvas_.get();
}

// With a count of 3, index 2 is the last game. An empty count gives false for every index.
bool PunteggioController::IsLastQuizGame(int index) const {
  const std::optional<int> count = QuizSequence::GameCount(engine());
  return count && index == *count - 1;
}

void PunteggioController::OpenPanel(int index) {
  eng::CanvasGroup* group = FindCanvas();
  eng::Image* bar = timeSlider.get();
  // A close still pending from an earlier opening must not cut this one short.
  CancelInvoke();
  if (bar) eng::KillFillTween(bar);

  if (group) {
    // A fade out still under way would otherwise run to its end and deactivate the panel just
    // opened.
    eng::KillAlphaTween(group);
    group->alpha = 0;
  }
  if (bar) bar->fillAmount = 0;
  ShowRowsUpTo(index);
  if (group) eng::FadeAlpha(group, 1, kFadeIn);

  // No fill tween runs in these two cases, so a timed call has to do the closing.
  if (IsLastQuizGame(index) || !bar) {
    Invoke("ClosePanel", punteggioTime);
    return;
  }
  bar->fillAmount = 1;
  // The tween may outlive this component, so the callback goes through a Ref and checks it first.
  eng::Ref<PunteggioController> self(this);
  eng::FadeFill(bar, 0, punteggioTime, {.onComplete = [self] {
                  if (self) self->ClosePanel();
                }});
}

void PunteggioController::ShowRowsUpTo(int index) {
  eng::Object* root = quizGameScoreRoot.get();
  if (!root) return;
  // Index 1 with three rows activates rows 0 and 1 and deactivates row 2; a negative index hides
  // them all.
  for (int i = 0; i < root->ChildCount(); ++i) root->Child(i)->SetActive(i <= index);
}

// Without a group there is nothing to fade, so the object is deactivated at once.
void PunteggioController::ClosePanel() {
  eng::Ref<eng::Object> self(object());
  eng::CanvasGroup* group = FindCanvas();
  if (!group) {
    object()->SetActive(false);
    return;
  }
  // FadeAlpha replaces the fade in if it still runs (a short punteggioTime).
  eng::FadeAlpha(group, 0, kFadeOut, {.onComplete = [self] {
                   if (self) self->SetActive(false);
                 }});
}

void PunteggioController::UpdateScore(int index, int score) {
  eng::Object* root = quizGameScoreRoot.get();
  // A missing root or an index out of range leaves the row null and the label list empty, which
  // ends in the warning below.
  eng::Object* row = root && index >= 0 && index < root->ChildCount() ? root->Child(index) : nullptr;
  std::vector<eng::Label*> labels;
  if (row) labels = row->GetComponentsInChildren<eng::Label>(true);
  if (labels.size() >= 2)
    labels[1]->SetText(std::to_string(score));
  else
    eng::Log::Warning(NoScoreLabelWarning(index), row);
  // Runs even when the row could not be written, so a badly built row never costs the player
  // points.
  UpdatePunteggioTotale(score);
}

void PunteggioController::UpdatePunteggioTotale(int value) {
  // The sum is held at the int range instead of overflowing. A negative value lowers the total.
  punteggioTotale_ = eng::SaturatingAdd(punteggioTotale_, value);
  const std::string total = std::to_string(punteggioTotale_);
  if (eng::Label* label = punteggioTotale.get()) label->SetText(total);
  if (eng::Label* label = punteggioTotaleSchermataFineGioco.get()) label->SetText("punteggio finale: " + total);
}

}  // namespace quiz
