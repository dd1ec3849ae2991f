/*
 * Tests the options panel against the mixer, the stored settings and the widgets on screen. A test
 * usually builds an OptionsWorld, writes settings if it needs any, steps one frame so the menu
 * applies the stored volumes, then opens the panel and checks that mixer, sliders and settings
 * agree. The order matters: a setting meant to be picked up at start has to be written before that
 * first Step. Later tests cover deletion with and without its confirmation, and the language
 * buttons with and without a manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "flow/localization_manager.h"
#include "flow/stored_settings.h"
#include "menu_test_scene.h"

using namespace flowtest;
using flow::OptionPanelController;

namespace {

// Tint of the selected language button, from 8-bit channels scaled to 0..1; the unselected one is
// plain white.
const eng::Color kOrange{246 / 255.0f, 168 / 255.0f, 20 / 255.0f, 1};
const eng::Color kWhite{1, 1, 1, 1};

// Reads a mixer parameter in dB. If GetFloat fails without writing, 12345 comes back, far from the
// 0 to -80 dB expected in these tests, so the comparison fails too.
float Param(eng::Engine& engine, const char* name) {
  float db = 12345;
  EXPECT_TRUE(eng::AudioSystem::Of(engine).Mixer().GetFloat(name, &db)) << name;
  return db;
}

// Compares red, green and blue only; a difference in alpha goes unnoticed.
void ExpectColour(eng::Color got, eng::Color want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-6) << what;
  EXPECT_NEAR(got.g, want.g, 1e-6) << what;
  EXPECT_NEAR(got.b, want.b, 1e-6) << what;
}

class OptionsWorld : public MenuWorld {
 public:
  explicit OptionsWorld(const MenuOptions& o = {}) : MenuWorld(o) {}
  eng::Slider* MusicSlider() { return Get<eng::Slider>("Canvas/Options/Music"); }
  eng::Slider* FxSlider() { return Get<eng::Slider>("Canvas/Options/Fx"); }
  eng::Color ButtonColour(const char* name) { return Get<eng::Image>(std::string("Canvas/Options/") + name)->color; }
  eng::Button* DeleteButton() { return Get<eng::Button>("Canvas/Options/Delete"); }
  flow::PanelController* Confirm() { return Get<flow::PanelController>("Canvas/Options/Confirm"); }
  // Steps 20 frames, 0.3125 s at 64 frames per second, to give the panel's fade time to run before
  // a test looks at the widgets.
  void OpenOptions() {
    options_->OpenPanel();
    Step(20);
  }
};

TEST(Options, DecibelTable) {
  OptionsWorld w;
  w.Step();
  struct Row {
    float value, db;
  };
  // The expected values follow 20 * log10(value): 0.5 gives -6.0206 and 0.1 gives -20. The scale
  // ends at -80, which 1e-4 reaches exactly; 0 has no finite logarithm and takes the same floor.
  const Row rows[] = {{1, 0},           {0.8f, -1.9382f}, {0.5f, -6.0206f}, {0.1f, -20},
                      {2e-4f, -73.979f}, {1e-4f, -80},    {0, -80}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    w.options_->SetMusicVolume(r.value);
    // Effects get the complement of the music value, so swapped parameters or keys would show in
    // each row except 0.5, where the two are equal.
    w.options_->SetFxVolume(1 - r.value);
    EXPECT_NEAR(Param(w.engine, "MusicVolume"), r.db, 1e-3);
    // The fallback of -1 lies outside 0..1, so a key that was never written cannot pass for a
    // stored volume.
    EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::MusicVolumeKey, -1), r.value);
    EXPECT_NEAR(Param(w.engine, "FxVolume"), OptionPanelController::VolumeToDb(1 - r.value), 1e-4);
    EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::FxVolumeKey, -1), 1 - r.value);
  }
}

TEST(Options, NothingStoredShowsTheDefaultsAndOpeningWritesNothing) {
  OptionsWorld w;
  w.Step();  // the menu applies the stored volumes
  // With no key stored the default of 0.8 applies: 20 * log10(0.8) = -1.9382.
  EXPECT_NEAR(Param(w.engine, "MusicVolume"), -1.9382f, 1e-3);
  EXPECT_NEAR(Param(w.engine, "FxVolume"), -1.9382f, 1e-3);

  w.OpenOptions();
  EXPECT_FLOAT_EQ(w.MusicSlider()->Value(), 0.8f);
  EXPECT_FLOAT_EQ(w.FxSlider()->Value(), 0.8f);
  ExpectColour(w.ButtonColour("Sc"), kOrange, "Sardinian selected");
  ExpectColour(w.ButtonColour("It"), kWhite, "Italian not");
  // Filling the sliders on opening must not count as a change by the player. If it went through
  // the volume setters, 0.8 would now be stored under both keys.
  EXPECT_FALSE(w.settings().HasKey(OptionPanelController::MusicVolumeKey));
  EXPECT_FALSE(w.settings().HasKey(OptionPanelController::FxVolumeKey));
}

TEST(Options, StoredVolumesReachTheMixerAndTheSliders) {
  OptionsWorld w;
  // Written before the first Step, because that is the frame in which the stored volumes reach the
  // mixer.
  w.settings().SetFloat(OptionPanelController::MusicVolumeKey, 0.5f);
  w.settings().SetFloat(OptionPanelController::FxVolumeKey, 0.25f);
  w.Step();
  EXPECT_NEAR(Param(w.engine, "MusicVolume"), -6.0206f, 1e-3);
  EXPECT_NEAR(Param(w.engine, "FxVolume"), -12.0412f, 1e-3);
  w.OpenOptions();
  EXPECT_FLOAT_EQ(w.MusicSlider()->Value(), 0.5f);
  EXPECT_FLOAT_EQ(w.FxSlider()->Value(), 0.25f);
}

// A hand-edited settings file: stored volumes outside 0..1 are read as the
// nearest end, for the mixer, the sliders and the values that deletion keeps.
TEST(Options, StoredVolumesOutsideTheRangeAreClamped) {
  struct Case {
    float stored, read, db;
  };
  // A fresh world for each case keeps one case's stored values from leaking into the next. For
  // example, 10 is read as 1, which is 0 dB, and -3 is read as 0, which is -80 dB.
  for (const Case c : {Case{10, 1, 0}, Case{1.5f, 1, 0}, Case{-3, 0, -80}, Case{1e30f, 1, 0}}) {
    SCOPED_TRACE(c.stored);
    OptionsWorld w;
    w.settings().SetFloat(OptionPanelController::MusicVolumeKey, c.stored);
    w.settings().SetFloat(OptionPanelController::FxVolumeKey, c.stored);
    w.Step();
    EXPECT_FLOAT_EQ(Param(w.engine, "MusicVolume"), c.db);
    EXPECT_FLOAT_EQ(Param(w.engine, "FxVolume"), c.db);
    w.OpenOptions();
    EXPECT_FLOAT_EQ(w.MusicSlider()->Value(), c.read);
    EXPECT_FLOAT_EQ(w.FxSlider()->Value(), c.read);
    // Deletion writes back the volume as read, not the raw stored one: after a stored 10 the key
    // holds 1.
    w.options_->DeleteSavedData();
    EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::MusicVolumeKey, -1), c.read);
    EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::FxVolumeKey, -1), c.read);
  }
}

// A stored volume that is not a number ("nan" in the file) reads as the
// designer default, with a warning, instead of passing for silence.
TEST(Options, AStoredVolumeThatIsNotANumberReadsAsTheDefaultWithAWarning) {
  OptionsWorld w;
  // NaN compares false with both ends of a range, so clamping to 0..1 is no substitute for a
  // separate check.
  w.settings().SetFloat(OptionPanelController::MusicVolumeKey, std::numeric_limits<float>::quiet_NaN());
  eng::LogCapture log;
  w.Step();
  EXPECT_FLOAT_EQ(Param(w.engine, "MusicVolume"), OptionPanelController::VolumeToDb(0.8f));
  // Comparing the whole list also proves that there is just one warning: the missing effects key
  // is a normal default and stays silent. The check comes before the panel opens, so later reads
  // are not counted.
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{
                                "[Opzioni] Volume salvato non valido in \"option_music_volume\": uso il valore predefinito."});
  w.OpenOptions();
  EXPECT_FLOAT_EQ(w.MusicSlider()->Value(), 0.8f);
  w.options_->DeleteSavedData();
  EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::MusicVolumeKey, -1), 0.8f) << "deletion keeps the default";
}

TEST(Options, TheSlidersSetTheVolumes) {
  OptionsWorld w;
  w.Step();
  w.OpenOptions();
  // Only the slider is touched, so the setting and the mixer can change only through the panel's
  // listener on it.
  w.MusicSlider()->SetValue(0);
  EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::MusicVolumeKey, -1), 0);
  EXPECT_FLOAT_EQ(Param(w.engine, "MusicVolume"), -80);
  w.FxSlider()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::FxVolumeKey, -1), 0.5f);
  EXPECT_NEAR(Param(w.engine, "FxVolume"), -6.0206f, 1e-3);
}

TEST(Options, WithoutAMixerVolumesAreStillStored) {
  // Capturing starts before the world is built, so messages logged during loading would also fail
  // the final check.
  eng::LogCapture log;
  OptionsWorld w({.mixer = false});
  w.Step();
  w.OpenOptions();
  w.MusicSlider()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::MusicVolumeKey, -1), 0.5f);
  // The mixer parameter still exists but nobody has moved it from 0; had the slider reached it, it
  // would read -6.0206.
  EXPECT_FLOAT_EQ(Param(w.engine, "MusicVolume"), 0);
  EXPECT_TRUE(log.Entries().empty());
}

// stored prepares the settings before the first Step; the remaining fields are what the settings
// must hold after deletion.
struct DeleteCase {
  const char* name;
  std::function<void(eng::Settings&)> stored;
  float music, fx;
  std::string language;
};

TEST(Options, DeleteSavedDataKeepsTheVolumesAndTheLanguage) {
  // In the first case the defaults must be written out by the deletion, since the -1 and "?"
  // fallbacks below would expose missing keys. In the second, "altro" stands for a key the panel
  // knows nothing about, which must go as well.
  const DeleteCase cases[] = {
      {"nothing stored", [](eng::Settings&) {}, 0.8f, 0.8f, "sc"},
      {"everything stored",
       [](eng::Settings& settings) {
         settings.SetFloat(OptionPanelController::MusicVolumeKey, 0.3f);
         settings.SetFloat(OptionPanelController::FxVolumeKey, 0.6f);
         settings.SetString(flow::LocalizationManager::LanguageKey, "it");
         settings.SetString(flow::StoredSettings::kPlayerName, "Nàdia");
         settings.SetInt(flow::StoredSettings::kCurrentEpisodio, 3);
         settings.SetString("altro", "x");
       },
       0.3f, 0.6f, "it"},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsWorld w;
    c.stored(w.settings());
    w.Step();
    w.OpenOptions();
    // The second round deletes again from what the first one wrote, and has to end in the same
    // state.
    for (int round = 0; round < 2; ++round) {
      w.options_->DeleteSavedData();
      EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::MusicVolumeKey, -1), c.music);
      EXPECT_FLOAT_EQ(w.settings().GetFloat(OptionPanelController::FxVolumeKey, -1), c.fx);
      EXPECT_EQ(w.settings().GetString(flow::LocalizationManager::LanguageKey, "?"), c.language);
      EXPECT_FALSE(w.settings().HasKey(flow::StoredSettings::kPlayerName));
      EXPECT_FALSE(w.settings().HasKey(flow::StoredSettings::kCurrentEpisodio));
      EXPECT_FALSE(w.settings().HasKey("altro"));
      EXPECT_FALSE(w.DeleteButton()->interactable);
    }
    // The delete button stays disabled after a deletion until the panel is closed and opened
    // again.
    w.options_->ClosePanel();
    w.Step(20);
    w.OpenOptions();
    EXPECT_TRUE(w.DeleteButton()->interactable);
  }
}

TEST(Options, DeletionGoesThroughTheConfirmationPanel) {
  OptionsWorld w;
  w.Step();
  w.OpenOptions();
  w.settings().SetString(flow::StoredSettings::kPlayerName, "Nàdia");

  w.options_->RequestDeleteSavedData();
  w.Step(20);
  EXPECT_TRUE(w.Confirm()->IsOpen());
  EXPECT_TRUE(w.settings().HasKey(flow::StoredSettings::kPlayerName));
  w.options_->CancelDeleteSavedData();
  w.Step(20);
  // The object is deactivated only when the closing fade ends, hence the 20 frames before this
  // check.
  EXPECT_FALSE(w.Confirm()->object()->ActiveSelf());
  EXPECT_TRUE(w.settings().HasKey(flow::StoredSettings::kPlayerName));

  w.options_->RequestDeleteSavedData();
  w.Step(20);
  w.options_->DeleteSavedData();
  // No frame has passed since the deletion: IsOpen turns false at once, ahead of the fade.
  EXPECT_FALSE(w.Confirm()->IsOpen());
  EXPECT_FALSE(w.settings().HasKey(flow::StoredSettings::kPlayerName));

  // Re-opening the options hides a confirmation left open.
  w.options_->RequestDeleteSavedData();
  w.Step(20);
  w.options_->ClosePanel();
  w.Step(20);
  w.OpenOptions();
  EXPECT_FALSE(w.Confirm()->IsOpen());
  EXPECT_FALSE(w.Confirm()->object()->ActiveSelf());
}

TEST(Options, WithoutAConfirmationPanelDeletionIsImmediate) {
  OptionsWorld w({.confirmPanel = false});
  w.Step();
  w.settings().SetString(flow::StoredSettings::kPlayerName, "Nàdia");
  // The check follows without a Step, so the deletion has to happen inside this call.
  w.options_->RequestDeleteSavedData();
  EXPECT_FALSE(w.settings().HasKey(flow::StoredSettings::kPlayerName));
}

TEST(Options, LanguageButtonsWithoutALocalizationManager) {
  eng::LogCapture log;
  OptionsWorld w;
  w.Step();
  w.OpenOptions();
  // Without a manager the click leaves a log message and nothing else: no language key is stored
  // and the colours stay as they were.
  w.Get<eng::Button>("Canvas/Options/It")->onClick.Invoke();
  EXPECT_TRUE(log.Contains("[Opzioni] Nessun LocalizationManager nella scena: lingua non cambiata."));
  EXPECT_FALSE(w.settings().HasKey(flow::LocalizationManager::LanguageKey));
  ExpectColour(w.ButtonColour("Sc"), kOrange, "Sardinian still selected");
  ExpectColour(w.ButtonColour("It"), kWhite, "Italian still not");
}

TEST(Options, LanguageButtonsSwitchThroughTheLocalizationManager) {
  eng::LogCapture log;  // the test scene has no table
  OptionsWorld w;
  // Added before the first Step, so the manager is present when the options panel is opened and
  // its buttons are used.
  w.scene->CreateRoot("Localization")->AddComponent<flow::LocalizationManager>();
  w.Step();
  w.OpenOptions();
  w.Get<eng::Button>("Canvas/Options/It")->onClick.Invoke();
  EXPECT_EQ(flow::LocalizationManager::CurrentLanguage(w.engine), "it");
  ExpectColour(w.ButtonColour("Sc"), kWhite, "Sardinian now not");
  ExpectColour(w.ButtonColour("It"), kOrange, "Italian now selected");
  w.Get<eng::Button>("Canvas/Options/It")->onClick.Invoke();  // already current: no change
  ExpectColour(w.ButtonColour("It"), kOrange, "Italian still selected");
  w.Get<eng::Button>("Canvas/Options/Sc")->onClick.Invoke();
  EXPECT_EQ(flow::LocalizationManager::CurrentLanguage(w.engine), "sc");
  ExpectColour(w.ButtonColour("Sc"), kOrange, "Sardinian selected again");
}

}  // namespace
