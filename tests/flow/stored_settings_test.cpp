// The keys the menu writes and when they reach the settings file: a change
// of language, deleting saved data and the options panel being disabled
// flush; the name, the episode and the volumes are only written in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/settings_store.h"
#include "flow/localization_manager.h"
#include "flow/mainmenu_controller.h"
#include "flow/option_panel_controller.h"
#include "flow/stored_settings.h"
#include "real_menu.h"

using namespace flowtest;
using flow::LocalizationManager;
using flow::OptionPanelController;
namespace keys = flow::StoredSettings;

namespace {

class FileBackedMenu {
 public:
  FileBackedMenu()
      : dir_(std::filesystem::temp_directory_path() / ("flow_settings_" + std::to_string(::getpid()))),
        store_((std::filesystem::create_directories(dir_), dir_ / "settings.json")) {
    menu.settings().Use(&store_);
  }
  ~FileBackedMenu() { std::filesystem::remove_all(dir_); }

  // What a restart would read back.
  eng::SettingsStore OnDisk() const { return eng::SettingsStore(dir_ / "settings.json"); }

 private:
  std::filesystem::path dir_;
  eng::SettingsStore store_;

 public:
  RealMenu menu;  // goes before the store it uses
};

TEST(StoredSettings, NothingStoredGivesTheDefaults) {
  RealMenu m;
  m.Step(70);
  EXPECT_EQ(m.settings().GetInt(keys::kCurrentEpisodio, keys::kDefaultCurrentEpisodio), 0);
  EXPECT_EQ(m.settings().GetString(keys::kPlayerName, keys::kDefaultPlayerName), "Giocatore");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(m.engine), "sc");
  m.Click(std::string(RealMenu::kColumn) + "/Options");
  m.Step(20);
  EXPECT_FLOAT_EQ(m.Get<eng::Slider>(std::string(RealMenu::kOptions) + "/Music")->Value(), 0.8f);
  EXPECT_FLOAT_EQ(m.Get<eng::Slider>(std::string(RealMenu::kOptions) + "/Fx")->Value(), 0.8f);
  // Starting the menu and opening the options write nothing.
  EXPECT_FALSE(m.settings().HasKey(OptionPanelController::MusicVolumeKey));
  EXPECT_FALSE(m.settings().HasKey(LocalizationManager::LanguageKey));
}

TEST(StoredSettings, FlushPoints) {
  FileBackedMenu f;
  RealMenu& m = f.menu;
  m.Step(70);
  auto* options = m.Get<OptionPanelController>("Canvas/Options");

  flow::MainmenuController::Instance(m.engine)->SetPlayerName("Nàdia");
  m.Click(std::string(RealMenu::kColumn) + "/Options");
  m.Step(20);
  options->SetMusicVolume(0.5f);
  EXPECT_FALSE(f.OnDisk().HasKey(keys::kPlayerName));
  EXPECT_FALSE(f.OnDisk().HasKey(OptionPanelController::MusicVolumeKey));

  // A language change flushes, and takes the unflushed writes along.
  m.Click(std::string(RealMenu::kOptions) + "/Italian");
  EXPECT_EQ(f.OnDisk().GetString(LocalizationManager::LanguageKey), "it");
  EXPECT_EQ(f.OnDisk().GetString(keys::kPlayerName), "Nàdia");

  // Closing the options panel disables it: the volumes reach the file.
  options->SetFxVolume(0.25f);
  m.Click(std::string(RealMenu::kOptions) + "/Close");
  EXPECT_FALSE(f.OnDisk().HasKey(OptionPanelController::FxVolumeKey));
  m.Step(20);
  EXPECT_FLOAT_EQ(f.OnDisk().GetFloat(OptionPanelController::FxVolumeKey), 0.25f);

  // The episode chosen is not flushed, yet the episode scene reads it.
  flow::MainmenuController::Instance(m.engine)->SetPlayerName("Bustianu");
  m.Click(std::string(RealMenu::kColumn) + "/Play");
  m.Step(72);
  m.Click(std::string(RealMenu::kCard) + "/Pages/Benvenuto/Next");
  m.Step(13);
  m.Click(std::string(RealMenu::kCard) + "/Pages/Regole/Next");
  m.Step(13);
  m.Click(std::string(RealMenu::kCard) + "/Pages/Puntate/Scroll/Buttons/Button_Puntata3");
  m.Step(26);
  EXPECT_EQ(m.engine.scenes().ActiveSceneName(), "Puntata");
  EXPECT_EQ(m.settings().GetInt(keys::kCurrentEpisodio), 3);
  EXPECT_EQ(m.settings().GetString(keys::kPlayerName), "Bustianu");
  EXPECT_FALSE(f.OnDisk().HasKey(keys::kCurrentEpisodio));
  EXPECT_EQ(f.OnDisk().GetString(keys::kPlayerName), "Nàdia");
}

TEST(StoredSettings, DeletingSavedDataFlushesWhatItKeeps) {
  FileBackedMenu f;
  RealMenu& m = f.menu;
  m.Step(70);
  flow::MainmenuController::Instance(m.engine)->SetPlayerName("Nàdia");
  m.settings().SetInt(keys::kCurrentEpisodio, 2);
  m.settings().Flush();
  m.Get<OptionPanelController>("Canvas/Options")->DeleteSavedData();
  const eng::SettingsStore disk = f.OnDisk();
  EXPECT_FALSE(disk.HasKey(keys::kPlayerName));
  EXPECT_FALSE(disk.HasKey(keys::kCurrentEpisodio));
  EXPECT_FLOAT_EQ(disk.GetFloat(OptionPanelController::MusicVolumeKey), 0.8f);
  EXPECT_FLOAT_EQ(disk.GetFloat(OptionPanelController::FxVolumeKey), 0.8f);
  EXPECT_EQ(disk.GetString(LocalizationManager::LanguageKey), "sc");
}

}  // namespace
