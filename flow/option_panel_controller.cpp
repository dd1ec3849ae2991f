/*
 * Connects the options panel's controls to the settings, the mixer and the localization manager. A
 * moved slider calls a setter that stores the linear volume and sends it on in decibels; the write
 * to storage waits until the panel is disabled. Opening goes the other way, from settings to
 * controls, and must not set off the listeners. Opening and closing themselves are left to
 * PanelController.
 */
#include "flow/option_panel_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/storage/settings.h"
#include "engine/ui/image.h"
#include "engine/audio/audio_mixer_codec.h"
#include "flow/localization_manager.h"

namespace flow {

QS_COMPONENT(OptionPanelController, "OptionPanelController") {
  t.Base<PanelController>()
      .Field("audioMixer", &OptionPanelController::audioMixer, "Audio")
      .Field("musicVolumeParameter", &OptionPanelController::musicVolumeParameter, "Audio")
      .Field("fxVolumeParameter", &OptionPanelController::fxVolumeParameter, "Audio")
      .Field("defaultMusicVolume", &OptionPanelController::defaultMusicVolume, "Audio")
      .Range(0, 1)
      .Field("defaultFxVolume", &OptionPanelController::defaultFxVolume, "Audio")
      .Range(0, 1)
      .Field("musicSlider", &OptionPanelController::musicSlider, "Elements")
      .Field("fxSlider", &OptionPanelController::fxSlider, "Elements")
      .Field("sardinianButton", &OptionPanelController::sardinianButton, "Lingua")
      .Field("italianButton", &OptionPanelController::italianButton, "Lingua")
      .Field("selectedLanguageColor", &OptionPanelController::selectedLanguageColor, "Lingua")
      .Field("unselectedLanguageColor", &OptionPanelController::unselectedLanguageColor, "Lingua")
      .Field("deleteDataButton", &OptionPanelController::deleteDataButton, "Cancella dati")
      .Field("confirmDeletePanel", &OptionPanelController::confirmDeletePanel, "Cancella dati")
      .Op("ApplySavedSettings", &OptionPanelController::ApplySavedSettings)
      .Op("SetMusicVolume", &OptionPanelController::SetMusicVolume)
      .Op("SetFxVolume", &OptionPanelController::SetFxVolume)
      .Op("SelectLanguage", &OptionPanelController::SelectLanguage)
      .Op("RequestDeleteSavedData", &OptionPanelController::RequestDeleteSavedData)
      .Op("DeleteSavedData", &OptionPanelController::DeleteSavedData)
      .Op("CancelDeleteSavedData", &OptionPanelController::CancelDeleteSavedData);
}

float OptionPanelController::VolumeToDb(float value) {
  // 1 gives 0 dB, 0.8 about -1.9 dB and 0.1 gives -20 dB. The formula reaches -80 dB at 1e-4, so
  // the switch to MinVolumeDb makes no jump, and log10 is never taken of 0, where it is minus
  // infinity.
  return value > 1e-4f ? 20.0f * std::log10(value) : MinVolumeDb;
}

float OptionPanelController::StoredVolume(const char* key, float defaultValue) {
  // A hand-edited file may hold any number; above 1 it would drive the mixer
  // up to +20 dB. Not a number at all, it would pass the clamp and read as silence.
  const float value = eng::Settings::Of(engine()).GetFloat(key, defaultValue);
  // Comparisons with NaN are false, so std::clamp would return it unchanged and VolumeToDb would
  // then choose MinVolumeDb.
  if (std::isnan(value)) {
    eng::Log::Warning(std::string("[Opzioni] Volume salvato non valido in \"") + key +
                      "\": uso il valore predefinito.",
                      object());
    return defaultValue;
  }
  return std::clamp(value, 0.0f, 1.0f);
}

void OptionPanelController::Awake() {
  // The base returns early if the panel was already opened or hidden before waking; the wiring
  // below runs in either case.
  PanelController::Awake();
  eng::Ref<OptionPanelController> self(this);
  for (eng::Slider* slider : {musicSlider.get(), fxSlider.get()}) {
    if (!slider) continue;
    // The listeners pass the slider's value straight to the setters, which store it without
    // clamping, so the slider itself has to keep to 0..1.
    slider->minValue = 0;
    slider->maxValue = 1;
  }
  controls_.clear();
  if (musicSlider)
    controls_.push_back(musicSlider->onValueChanged.Connect([self](float v) {
      if (self) self->SetMusicVolume(v);
    }));
  if (fxSlider)
    controls_.push_back(fxSlider->onValueChanged.Connect([self](float v) {
      if (self) self->SetFxVolume(v);
    }));
  if (sardinianButton)
    controls_.push_back(sardinianButton->onClick.Connect([self] {
      if (self) self->SelectLanguage(LocalizationManager::Sardinian);
    }));
  if (italianButton)
    controls_.push_back(italianButton->onClick.Connect([self] {
      if (self) self->SelectLanguage(LocalizationManager::Italian);
    }));
}

// The volume setters change the settings at each slider step without flushing; this writes the
// outcome once. Closing the panel leads here when its fade deactivates the object.
void OptionPanelController::OnDisable() { eng::Settings::Of(engine()).Flush(); }

eng::TweenHandle OptionPanelController::Open(float duration) {
  // A notifying set would call SetMusicVolume and store the default as if the player had chosen
  // it.
  if (musicSlider) musicSlider->SetValueWithoutNotify(StoredVolume(MusicVolumeKey, defaultMusicVolume));
  if (fxSlider) fxSlider->SetValueWithoutNotify(StoredVolume(FxVolumeKey, defaultFxVolume));
  RefreshLanguageButtons();
  if (confirmDeletePanel) confirmDeletePanel->HideImmediate();
  // DeleteSavedData disables this button; opening the panel again makes another deletion possible.
  if (deleteDataButton) deleteDataButton->SetInteractable(true);
  return PanelController::Open(duration);
}

void OptionPanelController::SetMixerVolume(const std::string& parameter, float value) {
  // With no mixer assigned the volume setters still store their value, because they do so before
  // calling this.
  if (!audioMixer) return;
  audioMixer->SetFloat(parameter, VolumeToDb(value));
}

void OptionPanelController::ApplySavedSettings() {
  SetMixerVolume(musicVolumeParameter, StoredVolume(MusicVolumeKey, defaultMusicVolume));
  SetMixerVolume(fxVolumeParameter, StoredVolume(FxVolumeKey, defaultFxVolume));
}

void OptionPanelController::SetMusicVolume(float value) {
  eng::Settings::Of(engine()).SetFloat(MusicVolumeKey, value);
  SetMixerVolume(musicVolumeParameter, value);
}

void OptionPanelController::SetFxVolume(float value) {
  eng::Settings::Of(engine()).SetFloat(FxVolumeKey, value);
  SetMixerVolume(fxVolumeParameter, value);
}

void OptionPanelController::SelectLanguage(std::string language) {
  if (LocalizationManager* manager = LocalizationManager::Instance(engine()))
    manager->SetLanguage(std::move(language));
  else
    eng::Log::Warning("[Opzioni] Nessun LocalizationManager nella scena: lingua non cambiata.", object());
  // Repaints from the stored language, not from the argument. With no manager nothing was stored,
  // so the highlight stays on the language still in use.
  RefreshLanguageButtons();
}

void OptionPanelController::RefreshLanguageButtons() {
  const std::string current = LocalizationManager::CurrentLanguage(engine());
  // A stored code that is neither "sc" nor "it" leaves both buttons in the unselected colour.
  auto paint = [&](eng::Button* button, const char* language) {
    if (!button) return;
    if (auto* image = button->GetComponent<eng::Image>())
      image->color = current == language ? selectedLanguageColor : unselectedLanguageColor;
  };
  paint(sardinianButton.get(), LocalizationManager::Sardinian);
  paint(italianButton.get(), LocalizationManager::Italian);
}

void OptionPanelController::RequestDeleteSavedData() {
  // With no confirmation panel assigned, the request deletes at once.
  if (!confirmDeletePanel) {
    DeleteSavedData();
    return;
  }
  confirmDeletePanel->Open(confirmDeletePanel->fadeInDuration);
}

void OptionPanelController::DeleteSavedData() {
  // These three must be read before DeleteAll. Afterwards they would give the defaults: a stored
  // music volume of 0.3 would come back as 0.8.
  const float music = StoredVolume(MusicVolumeKey, defaultMusicVolume);
  const float fx = StoredVolume(FxVolumeKey, defaultFxVolume);
  const std::string language = LocalizationManager::CurrentLanguage(engine());
  eng::Settings::Of(engine()).DeleteAll();
  // StoredVolume has already clamped the value, so a stored 3 is written back as 1. Values that
  // were never stored become explicit here, such as "sc" for the language.
  eng::Settings::Of(engine()).SetFloat(MusicVolumeKey, music);
  eng::Settings::Of(engine()).SetFloat(FxVolumeKey, fx);
  eng::Settings::Of(engine()).SetString(LocalizationManager::LanguageKey, language);
  // Writes the deletion out now instead of leaving it to OnDisable, since the panel stays open.
  eng::Settings::Of(engine()).Flush();
  if (confirmDeletePanel) confirmDeletePanel->Close(confirmDeletePanel->fadeOutDuration);
  if (deleteDataButton) deleteDataButton->SetInteractable(false);
}

void OptionPanelController::CancelDeleteSavedData() {
  if (confirmDeletePanel) confirmDeletePanel->Close(confirmDeletePanel->fadeOutDuration);
}

}  // namespace flow
