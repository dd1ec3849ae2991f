/*
 * Drives the main menu by chaining steps onto the fade panel: the screen goes black, the callback
 * changes panels, loads a scene or quits, and a second fade shows the result. Callbacks that use
 * the menu hold a Ref to it and check it, since a fade can finish after the menu is gone. While an
 * episode's scene loads, the menu listens for that load's failure so that it can fade back in.
 */
#include "flow/mainmenu_controller.h"

#include "engine/core/single_instance.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/storage/settings.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace flow {

QS_COMPONENT(MainmenuController, "MainmenuController") {
  t.Field("mainPanel", &MainmenuController::mainPanel, "Panels")
      .Field("introPanel", &MainmenuController::introPanel, "Panels")
      .Field("creditsPanel", &MainmenuController::creditsPanel, "Panels")
      .Field("optionsPanel", &MainmenuController::optionsPanel, "Panels")
      .Field("fadePanel", &MainmenuController::fadePanel, "Panels")
      .Field("siglaInizialeSource", &MainmenuController::siglaInizialeSource, "Audio")
      .Field("musicaSottofondoSource", &MainmenuController::musicaSottofondoSource, "Audio")
      .Op("SetPlayerName", &MainmenuController::SetPlayerName)
      .Op("StartQuiz", &MainmenuController::StartQuiz)
      .Op("LoadPuntata", &MainmenuController::LoadPuntata)
      .Op("CloseApp", &MainmenuController::CloseApp);
}


namespace {

// Fades a source's volume, stopping the volume fade already running on it.
void FadeVolume(eng::AudioSource* source, float to, float duration, std::function<void()> then = {}) {
  // The address of the volume field serves as the tag of the fade, here and in the channel below.
  // Two fades on one source would otherwise both write its volume in turn.
  eng::Tweens::KillTarget(source, &source->volume);
  eng::Ref<eng::AudioSource> ref(source);
  eng::Tweens::Float(source, source->Volume(), to, duration,
                     [ref](float v) {
                       if (ref) ref->SetVolume(v);
                     },
                     {.channel = &source->volume, .onComplete = std::move(then)});
}

}  // namespace

MainmenuController* MainmenuController::Instance(eng::Engine& engine) {
  return engine.singletons().Get<MainmenuController>();
}

void MainmenuController::Awake() {
  // The fades here run on scaled time. With a time scale left at 0 they would never finish, and
  // the steps waiting on them would never run.
  engine().time().timeScale = 1;
  if (!eng::ClaimSingleInstance(*this)) return;
}

void MainmenuController::OnDestroy() {
  StopWatchingLoad();
  eng::ReleaseSingleInstance(*this);
}

void MainmenuController::Start() {
  if (fadePanel) {
    fadePanel->alpha = 1;
    fadePanel->object()->SetActive(true);
  }
  if (introPanel) introPanel->HideImmediate();
  if (optionsPanel) {
    // Sends the stored volumes to the mixer at menu start, without waiting for the player to open
    // the options.
    optionsPanel->ApplySavedSettings();
    optionsPanel->HideImmediate();
  }
  if (creditsPanel) creditsPanel->HideImmediate();
  if (mainPanel) mainPanel->object()->SetActive(true);
  FadeFromBlack(kMenuFadeIn);
}

void MainmenuController::FadeToBlack(std::function<void()> then) {
  eng::CanvasGroup* fade = fadePanel.get();
  if (!fade) {
    // With no fade panel the step runs at once, inside the caller, so the menu still works without
    // the effect.
    if (then) then();
    return;
  }
  fade->alpha = 0;
  fade->object()->SetActive(true);
  eng::FadeAlpha(fade, 1, kFade, {.onComplete = std::move(then)});
}

void MainmenuController::FadeFromBlack(float duration, std::function<void()> then) {
  eng::CanvasGroup* fade = fadePanel.get();
  if (!fade) {
    if (then) then();
    return;
  }
  eng::Ref<eng::CanvasGroup> ref(fade);
  eng::FadeAlpha(fade, 0, duration, {.onComplete = [ref, then = std::move(then)] {
                   // Switched off before the next step runs, so the transparent panel does not
                   // stay active over the menu. FadeToBlack switches it on again.
                   if (ref) ref->object()->SetActive(false);
                   if (then) then();
                 }});
}

void MainmenuController::SetPlayerName(std::string value) {
  playerName_ = value;
  eng::Settings::Of(engine()).SetString(StoredSettings::kPlayerName, value);
}

void MainmenuController::StartQuiz() {
  eng::Ref<MainmenuController> self(this);
  // The panels change while the screen is black. The intro opens after both fades, about 0.8 s
  // after the call (0.4 + 0.4), which is when the music reaches its volume of 0.2; the audio below
  // does not wait for the fade.
  FadeToBlack([self] {
    if (!self) return;
    if (self->mainPanel) self->mainPanel->object()->SetActive(false);
    self->FadeFromBlack(kFade, [self] {
      if (self && self->introPanel) self->introPanel->Open(self->introPanel->fadeInDuration);
    });
  });
  if (eng::AudioSource* theme = siglaInizialeSource.get()) {
    eng::Ref<eng::AudioSource> ref(theme);
    FadeVolume(theme, 0, kThemeFadeOut, [ref] {
      if (ref) ref->Stop();
    });
  }
  if (eng::AudioSource* music = musicaSottofondoSource.get()) {
    // Silent before Play, so the music does not start at full volume; FadeVolume also takes the
    // current volume as its starting point.
    music->SetVolume(0);
    music->Play();
    FadeVolume(music, kMusicVolume, kMusicFadeIn);
  }
}

void MainmenuController::LoadPuntata(std::string scene_name) {
  eng::Ref<MainmenuController> self(this);
  FadeToBlack([self, scene_name] {
    if (!self) return;
    // Comes before LoadScene so that a failure raised during that call is heard. It also records
    // the name that OnLoadFailed compares, which lets the direct call for an empty name pass that
    // check.
    self->WatchLoad(scene_name);
    if (scene_name.empty()) {
      // The scene manager takes an empty name for "no load requested".
      eng::Log::Error("[MainMenu] Nessuna scena da caricare: il nome è vuoto.", self->object());
      self->OnLoadFailed(scene_name);
      return;
    }
    self->engine().scenes().LoadScene(scene_name);
  });
}

void MainmenuController::CloseApp() {
  // Captures the engine and not the menu, so the callback has no need to check that the menu still
  // exists.
  FadeToBlack([e = &engine()] { e->Quit(); });
}

void MainmenuController::WatchLoad(const std::string& scene_name) {
  // Drops the watch of an earlier load, so one listener and one expected name are held at a time.
  StopWatchingLoad();
  loadingScene_ = scene_name;
  eng::Ref<MainmenuController> self(this);
  loadWatch_ = engine().scenes().onLoadFailed.Connect([self](std::string name) {
    if (self) self->OnLoadFailed(name);
  });
}

void MainmenuController::StopWatchingLoad() {
  loadWatch_.Disconnect();
  loadingScene_.clear();
}

void MainmenuController::OnLoadFailed(const std::string& scene_name) {
  // The signal belongs to the scene manager and may report a load that this menu did not ask for;
  // such a failure must not lift the black screen.
  if (scene_name != loadingScene_) return;
  StopWatchingLoad();
  eng::Ref<MainmenuController> self(this);
  FadeFromBlack(kFade, [self] {
    // The buttons unlock when the menu is visible again, not behind the fade.
    if (self && self->introPanel) self->introPanel->UnlockPuntateButtons();
  });
}

}  // namespace flow
