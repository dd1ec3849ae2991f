/*
 * Runs the two parts of the intro panel: pages that only step forward, and buttons filled from
 * `puntate`. Awake settles that list, and Start then resets the pages and builds the buttons from
 * it. ResetPages also serves Open, so reopening begins at page 0. A press on a button goes to
 * LoadPuntata, which locks the buttons, stores the episode number and passes the scene name to the
 * menu; UnlockPuntateButtons lifts the lock.
 */
#include "flow/intro_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/storage/settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "flow/mainmenu_controller.h"
#include "flow/stored_settings.h"

namespace flow {

QS_COMPONENT(IntroController, "IntroController") {
  t.Base<PanelController>()
      .Field("panelsRoot", &IntroController::panelsRoot, "Elements")
      .Field("pageFadeDuration", &IntroController::pageFadeDuration, "Elements")
      .Field("puntate", &IntroController::puntate, "Puntate")
      .Field("puntateButtonsRoot", &IntroController::puntateButtonsRoot, "Puntate")
      .Field("puntataButtonPrefab", &IntroController::puntataButtonPrefab, "Puntate")
      .Op("NextPanel", &IntroController::NextPanel)
      .Op("CloseIntroPanel", &IntroController::CloseIntroPanel);
}

// The menu lists the index's episodes unless the scene stores its own list.
void IntroController::Awake() {
  PanelController::Awake();
  Episodes::FollowIndex(*this, "puntate", puntate);
}

void IntroController::Start() {
  ResetPages();
  BuildPuntateButtons();
}

eng::TweenHandle IntroController::Open(float duration) {
  // Reset before the base class opens the panel, so it does not appear on the page where the
  // player left it.
  ResetPages();
  return PanelController::Open(duration);
}

// Without panelsRoot the list is empty, which ResetPages and NextPanel both handle.
std::vector<eng::Object*> IntroController::Pages() const {
  return panelsRoot ? panelsRoot->Children() : std::vector<eng::Object*>{};
}

void IntroController::ResetPages() {
  const auto pages = Pages();
  for (size_t i = 0; i < pages.size(); ++i) {
    pages[i]->SetActive(i == 0);
    if (auto* group = pages[i]->GetComponent<eng::CanvasGroup>()) {
      // A fade still running would keep writing alpha after the next line, and the one that hides
      // a page on completion could switch off the first page.
      eng::Tweens::KillTarget(group);
      group->alpha = 1;
    }
  }
  currentIndex_ = 0;
}

void IntroController::NextPanel() {
  const auto pages = Pages();
  // The size is made signed before subtracting: with no pages it gives -1 and the method returns,
  // where an unsigned 0 - 1 would wrap to a huge number. With three pages it advances from 0 and 1
  // and stops at 2.
  if (currentIndex_ >= static_cast<int>(pages.size()) - 1) return;
  // The callback runs after this method has returned, so it holds a Ref and tests it in case the
  // page is gone by then.
  eng::Ref<eng::Object> leaving(pages[currentIndex_]);
  if (auto* group = leaving->GetComponent<eng::CanvasGroup>())
    eng::FadeAlpha(group, 0, pageFadeDuration, {.onComplete = [leaving] {
                     if (leaving) leaving->SetActive(false);
                   }});
  else
    leaving->SetActive(false);
  ++currentIndex_;
  eng::Object* coming = pages[currentIndex_];
  auto* group = coming->GetComponent<eng::CanvasGroup>();
  // Made transparent before it is activated, so the new page does not flash at full opacity before
  // its fade.
  if (group) group->alpha = 0;
  coming->SetActive(true);
  if (group) eng::FadeAlpha(group, 1, pageFadeDuration);
}

// `k` must not exceed the number of buttons held, so that a clone added at the end lands at
// position k. BuildPuntateButtons ensures this by raising its counter one at a time.
eng::Button* IntroController::ButtonAt(size_t k) {
  if (k < puntateButtons_.size()) return puntateButtons_[k].get();
  if (!puntataButtonPrefab) {
    eng::Log::Warning(
        "[Intro] Pulsanti insufficienti e nessun puntataButtonPrefab assegnato: alcune puntate non avranno un "
        "pulsante.",
        object());
    return nullptr;
  }
  eng::Object* clone = eng::Instantiate(*puntataButtonPrefab->object(), puntateButtonsRoot.get());
  eng::Button* button = clone->GetComponent<eng::Button>();
  puntateButtons_.push_back(button);
  return button;
}

void IntroController::BuildPuntateButtons() {
  if (!puntateButtonsRoot) return;
  puntateButtons_.clear();
  for (eng::Object* child : puntateButtonsRoot->Children())
    if (auto* button = child->GetComponent<eng::Button>()) puntateButtons_.push_back(button);

  puntataClicks_.clear();
  size_t used = 0;
  eng::Ref<IntroController> self(this);
  for (const EpisodioRef& episodio : puntate) {
    // Empty entries use up no button: an episode, a null and another episode fill buttons 0 and 1.
    if (!episodio) continue;
    // Said when the content loads, not only when the player presses the button.
    if (!engine().scenes().HasScene(episodio->puntataSceneName))
      eng::Log::Error("[Intro] La puntata \"" + episodio->assetName + "\" apre la scena \"" +
                      episodio->puntataSceneName + "\", che non esiste.",
                      object());
    eng::Button* button = ButtonAt(used);
    // The remaining episodes get no button, while those already filled stay usable.
    if (!button) break;
    button->object()->name = "Button_" + episodio->assetName;
    button->object()->SetActive(true);
    button->SetInteractable(true);
    if (auto* label = button->object()->GetComponentInChildren<eng::Label>(true))
      label->SetText(episodio->PuntataFullName());
    // The episode is captured as a shared reference of its own, so it stays valid even if
    // `puntate` changes later. `self` is tested because a click may come after the panel is gone.
    puntataClicks_.push_back(button->onClick.Connect([self, episodio] {
      if (self) self->LoadPuntata(episodio);
    }));
    ++used;
  }
  // With five buttons and three episodes, buttons 3 and 4 are hidden.
  for (size_t k = used; k < puntateButtons_.size(); ++k)
    if (eng::Button* button = puntateButtons_[k].get()) button->object()->SetActive(false);
}

void IntroController::LoadPuntata(const EpisodioRef& episodio) {
  if (!episodio) return;
  // Locked before anything else, so a second press cannot ask for another episode while the scene
  // loads.
  for (auto& button : puntateButtons_)
    if (button) button->SetInteractable(false);
  // Stored before the menu is asked to load the scene, so the number is already in place when the
  // load begins.
  eng::Settings::Of(engine()).SetInt(StoredSettings::kCurrentEpisodio, episodio->idpuntata);
  if (MainmenuController* menu = MainmenuController::Instance(engine())) menu->LoadPuntata(episodio->puntataSceneName);
}

void IntroController::UnlockPuntateButtons() {
  for (auto& button : puntateButtons_)
    if (button) button->SetInteractable(true);
}

}  // namespace flow
