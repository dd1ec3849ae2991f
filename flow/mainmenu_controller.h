#pragma once
// MainmenuController: the main menu scene's single instance. Fades the menu
// in, takes the player's name, leaves the main panel for the intro pages
// (changing the music), loads an episode's scene and quits, each behind the
// fade panel. Its fades and music fades run on scaled game time.
//
// A scene load that fails (no such scene, a broken file) fades the menu
// back in and unlocks the episode buttons, so the menu stays usable.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"
#include "flow/intro_controller.h"
#include "flow/option_panel_controller.h"
#include "flow/panel_controller.h"
#include "flow/stored_settings.h"

namespace eng {
class SceneManager;
}

namespace flow {

class MainmenuController : public eng::Component {
 public:
  // Panels
  eng::Ref<eng::CanvasGroup> mainPanel;
  eng::Ref<IntroController> introPanel;
  eng::Ref<PanelController> creditsPanel;
  eng::Ref<OptionPanelController> optionsPanel;
  eng::Ref<eng::CanvasGroup> fadePanel;
  // Audio
  eng::Ref<eng::AudioSource> siglaInizialeSource;
  eng::Ref<eng::AudioSource> musicaSottofondoSource;

  static constexpr float kMenuFadeIn = 1.0f;
  static constexpr float kFade = 0.4f;
  static constexpr float kThemeFadeOut = 0.6f;
  static constexpr float kMusicFadeIn = 0.8f;
  static constexpr float kMusicVolume = 0.2f;

  // The menu of `engine`'s scenes, if one is registered.
  static MainmenuController* Instance(eng::Engine& engine);
  const std::string& PlayerName() const { return playerName_; }

  // Stores the name as given ("player_name"); not flushed here.
  void SetPlayerName(std::string value);
  void StartQuiz();
  void LoadPuntata(std::string scene_name);
  void CloseApp();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Shows the fade panel from transparent and fades it opaque; `then` runs
  // when it is. Any fade already running on the panel stops first.
  void FadeToBlack(std::function<void()> then);
  void FadeFromBlack(float duration, std::function<void()> then = {});
  void WatchLoad(const std::string& scene_name);
  void StopWatchingLoad();
  void OnLoadFailed(const std::string& scene_name);

  std::string playerName_ = StoredSettings::kDefaultPlayerName;
  std::string loadingScene_;
  eng::Connection loadWatch_;
};

}  // namespace flow
