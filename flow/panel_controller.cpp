/*
 * Shows and hides a panel by setting its group's input flags at once and letting a tween move the
 * alpha. Open, Close and the immediate forms first call Prepare, then StopFade, so they work on a
 * panel that has not woken yet and no two fades compete. The fade's completion finishes the change
 * of state and raises the event. isOpen_ records the state being headed for, not the one on
 * screen.
 */
#include "flow/panel_controller.h"

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_tweens.h"

namespace flow {

QS_COMPONENT(PanelController, "PanelController") {
  t.Field("fadeInDuration", &PanelController::fadeInDuration, "Fade")
      .Field("fadeOutDuration", &PanelController::fadeOutDuration, "Fade")
      .Field("fadeInEase", &PanelController::fadeInEase, "Fade")
      .Field("fadeOutEase", &PanelController::fadeOutEase, "Fade")
      .Field("ignoreTimeScale", &PanelController::ignoreTimeScale, "Fade")
      .Field("startOpen", &PanelController::startOpen, "Stato iniziale")
      .Field("deactivateOnClose", &PanelController::deactivateOnClose, "Stato iniziale")
      .Field("OnOpened", &PanelController::OnOpened)
      .Field("OnClosed", &PanelController::OnClosed)
      .Op("OpenPanel", &PanelController::OpenPanel)
      .Op("ClosePanel", &PanelController::ClosePanel)
      .Op("Toggle", &PanelController::Toggle)
      .Op("ShowImmediate", &PanelController::ShowImmediate)
      .Op("HideImmediate", &PanelController::HideImmediate);
}

void PanelController::Prepare() {
  if (initialized) return;
  // Set here and not in Awake, so that Awake can tell that an operation came first and leave its
  // result alone.
  initialized = true;
  eng::CanvasGroup* group = GetComponent<eng::CanvasGroup>();
  if (!group) group = object()->AddComponent<eng::CanvasGroup>();
  canvasGroup = group;
}

void PanelController::StopFade() {
  eng::Tweens::Kill(fadeTween);
  fadeTween.Reset();
}

void PanelController::Awake() {
  if (initialized) return;
  Prepare();
  if (startOpen)
    ShowImmediate();
  else
    HideImmediate();
}

// Keeps a running fade from outliving the panel whose alpha it drives.
void PanelController::OnDestroy() { StopFade(); }

eng::TweenHandle PanelController::Open(float duration) {
  Prepare();
  StopFade();
  isOpen_ = true;
  // Activating the object may wake it for the first time. Prepare has already set initialized, so
  // Awake returns instead of hiding the panel that is being opened.
  object()->SetActive(true);
  eng::CanvasGroup* group = canvasGroup.get();
  // Without a group there is nothing to fade: the object is active and isOpen_ is true, but
  // OnOpened is not raised and the handle is empty.
  if (!group) return {};
  // Clicks during the fade reach neither this panel's controls nor, because raycasts are blocked
  // from the start, what lies beneath it.
  group->interactable = false;
  group->blocksRaycasts = true;
  eng::Ref<PanelController> self(this);
  fadeTween = eng::FadeAlpha(group, 1, duration,
                             {.ease = fadeInEase, .unscaled = ignoreTimeScale, .onComplete = [self] {
                                // The panel and its group are held by Ref and checked separately,
                                // as either may be gone when the fade ends.
                                if (!self) return;
                                if (self->canvasGroup) self->canvasGroup->interactable = true;
                                self->OnOpened.Invoke();
                              }});
  return fadeTween;
}

eng::TweenHandle PanelController::Close(float duration) {
  Prepare();
  StopFade();
  isOpen_ = false;
  eng::CanvasGroup* group = canvasGroup.get();
  if (!group) return {};
  group->interactable = false;
  group->blocksRaycasts = false;
  eng::Ref<PanelController> self(this);
  fadeTween = eng::FadeAlpha(group, 0, duration,
                             {.ease = fadeOutEase, .unscaled = ignoreTimeScale, .onComplete = [self] {
                                if (!self) return;
                                // Happens before OnClosed, so listeners find the object already
                                // inactive, unless deactivateOnClose is off.
                                if (self->deactivateOnClose) self->object()->SetActive(false);
                                self->OnClosed.Invoke();
                              }});
  return fadeTween;
}

// isOpen_ changes when a fade starts, so a toggle halfway through closing opens the panel again.
eng::TweenHandle PanelController::Toggle() { return isOpen_ ? Close(fadeOutDuration) : Open(fadeInDuration); }

void PanelController::ShowImmediate() {
  Prepare();
  // A fade left running would overwrite the alpha set below, and its completion would raise an
  // event that the immediate forms do not raise.
  StopFade();
  isOpen_ = true;
  object()->SetActive(true);
  if (eng::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
}

void PanelController::HideImmediate() {
  Prepare();
  StopFade();
  isOpen_ = false;
  if (eng::CanvasGroup* group = canvasGroup.get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  // Outside the group check, so a panel whose group is gone is still hidden by deactivating its
  // object.
  if (deactivateOnClose) object()->SetActive(false);
}

}  // namespace flow
