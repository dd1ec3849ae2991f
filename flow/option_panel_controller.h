#pragma once
// OptionPanelController: the options panel of the main menu. Music and
// effects volumes (stored 0..1, sent to the mixer in decibels), the
// language, and deleting saved data after a confirmation.
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "flow/panel_controller.h"

namespace flow {

class OptionPanelController : public PanelController {
 public:
  static constexpr const char* MusicVolumeKey = "option_music_volume";
  static constexpr const char* FxVolumeKey = "option_fx_volume";
  static constexpr float MinVolumeDb = -80;

  // Audio
  eng::AudioMixer* audioMixer = nullptr;  // not owned
  std::string musicVolumeParameter = "MusicVolume";
  std::string fxVolumeParameter = "FxVolume";
  float defaultMusicVolume = 0.8f;
  float defaultFxVolume = 0.8f;
  // Elements
  eng::Ref<eng::Slider> musicSlider;
  eng::Ref<eng::Slider> fxSlider;
  // Lingua
  eng::Ref<eng::Button> sardinianButton;
  eng::Ref<eng::Button> italianButton;
  eng::Color selectedLanguageColor{246 / 255.0f, 168 / 255.0f, 20 / 255.0f, 1};
  eng::Color unselectedLanguageColor{1, 1, 1, 1};
  // Cancella dati
  eng::Ref<eng::Button> deleteDataButton;
  eng::Ref<PanelController> confirmDeletePanel;

  // The level a linear volume is sent to the mixer with.
  static float VolumeToDb(float value);
  // A stored volume (or `defaultValue` when none is stored), pulled into 0..1.
  float StoredVolume(const char* key, float defaultValue);

  using PanelController::Open;
  // Shows the stored volumes and the language without writing anything,
  // then opens.
  eng::TweenHandle Open(float duration) override;

  void ApplySavedSettings();
  void SetMusicVolume(float value);
  void SetFxVolume(float value);
  void SelectLanguage(std::string language);
  void RequestDeleteSavedData();
  // Clears every stored setting but the two volumes and the language,
  // which are written back explicitly, then flushes.
  void DeleteSavedData();
  void CancelDeleteSavedData();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void SetMixerVolume(const std::string& parameter, float value);
  std::vector<eng::Connection> controls_;  // the sliders' and language buttons' listeners
  void RefreshLanguageButtons();
};

}  // namespace flow
