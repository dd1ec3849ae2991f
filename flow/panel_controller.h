#pragma once
// PanelController: a menu panel that fades in and out through the panel
// group (CanvasGroup) on its own object, which it adds when missing.
//
// States: closed (alpha 0, not interactable, lets input through, object
// inactive unless deactivateOnClose is off), opening (alpha rising, blocks
// input, not interactable), open (alpha 1, interactable), closing (alpha
// falling, lets input through). Open and Close lead from any state; each
// first stops the panel's running fade, whose completion then never runs.
// Fades run on unscaled time by default, so panels work while paused.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace flow {

class PanelController : public eng::Component {
 public:
  // Fade
  float fadeInDuration = 0.3f;
  float fadeOutDuration = 0.3f;
  eng::Ease fadeInEase = eng::Ease::OutQuad;
  eng::Ease fadeOutEase = eng::Ease::InQuad;
  bool ignoreTimeScale = true;
  // Stato iniziale
  bool startOpen = false;
  bool deactivateOnClose = true;

  // Raised when an opening or closing fade completes (never by the
  // immediate forms). Scene files bind calls to them.
  eng::Event<> OnOpened;
  eng::Event<> OnClosed;

  bool IsOpen() const { return isOpen_; }

  virtual eng::TweenHandle Open(float duration);
  virtual eng::TweenHandle Close(float duration);
  eng::TweenHandle Open() { return Open(fadeInDuration); }
  eng::TweenHandle Close() { return Close(fadeOutDuration); }
  // Entry points for buttons.
  void OpenPanel() { Open(fadeInDuration); }
  void ClosePanel() { Close(fadeOutDuration); }
  eng::TweenHandle Toggle();
  void ShowImmediate();
  void HideImmediate();

 protected:
  // Creation step: applies startOpen, unless an operation already prepared
  // the panel (it was opened or hidden before its object first woke).
  void Awake() override;
  // Destruction step.
  void OnDestroy() override;

  // Looks the panel group up once; every operation calls it first.
  void Prepare();
  void StopFade();

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::TweenHandle fadeTween;
  bool initialized = false;

 private:
  bool isOpen_ = false;
};

}  // namespace flow
