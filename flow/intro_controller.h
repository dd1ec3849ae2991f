#pragma once
// IntroController: the intro panel of the main menu. Information pages (the
// children of panelsRoot, one shown at a time, cross-fading forward) and
// one button per episode. Pressing an episode's button locks every episode
// button, stores the episode's number and has the menu load its scene.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "flow/episodio.h"
#include "flow/panel_controller.h"

namespace flow {

class IntroController : public PanelController {
 public:
  // Elements
  eng::Ref<eng::Object> panelsRoot;
  float pageFadeDuration = 0.2f;
  // Puntate
  std::vector<EpisodioRef> puntate;
  eng::Ref<eng::Object> puntateButtonsRoot;
  eng::Ref<eng::Button> puntataButtonPrefab;

  using PanelController::Open;
  // Back to the first page, then opens.
  eng::TweenHandle Open(float duration) override;
  void NextPanel();
  void CloseIntroPanel() { Close(fadeOutDuration); }
  void LoadPuntata(const EpisodioRef& episodio);
  // Makes the episode buttons usable again after a scene load failed.
  void UnlockPuntateButtons();
  bool IsActive() const { return IsActiveAndEnabled(); }

  int CurrentIndex() const { return currentIndex_; }
  const std::vector<eng::Ref<eng::Button>>& PuntateButtons() const { return puntateButtons_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<eng::Object*> Pages() const;
  void ResetPages();
  void BuildPuntateButtons();
  eng::Button* ButtonAt(size_t k);

  int currentIndex_ = 0;
  std::vector<eng::Ref<eng::Button>> puntateButtons_;
  std::vector<eng::Connection> puntataClicks_;  // one per filled episode button
};

}  // namespace flow
