// The shipped main menu: its scene file and localisation table, played
// through the real UI input.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "flow/localization_manager.h"
#include "flow/mainmenu_controller.h"
#include "flow/option_panel_controller.h"
#include "flow/stored_settings.h"
#include "real_menu.h"

using namespace flowtest;

namespace {

// Collects the texts of an object's Label components and those of its whole subtree. Empty texts
// are skipped, and the set merges labels that read the same. The "active" flag is not looked at,
// so texts on panels that start hidden count too.
void AuthoredTexts(const json& object, std::set<std::string>& out) {
  for (const json& c : object.value("components", json::array()))
    if (c.value("type", "") == "Label" && !c.value("text", "").empty()) out.insert(c["text"].get<std::string>());
  for (const json& child : object.value("children", json::array())) AuthoredTexts(child, out);
}

TEST(MainMenuContent, TheTableHoldsEveryAuthoredLabelInBothLanguages) {
  const std::filesystem::path content = QS_CONTENT_DIR;
  for (const std::string scene : {"MainMenu"}) {
    SCOPED_TRACE(scene);
    std::set<std::string> labels;
    const json file = json::parse(ReadFile(content / "scenes" / (scene + ".json")));
    for (const json& o : file["objects"]) AuthoredTexts(o, labels);
    const json table = json::parse(ReadFile(content / "localization" / ("localization_" + scene + ".json")));
    std::set<std::string> keys;
    // The key doubles as the Italian text, so "it" must repeat it exactly. A missing language
    // reads as "" through the fallback of value() and fails the check instead of throwing.
    for (const auto& [key, entry] : table.items()) {
      keys.insert(key);
      EXPECT_EQ(entry.value("it", ""), key);
      EXPECT_FALSE(entry.value("sc", "").empty()) << key;
    }
    // Compares both ways: a label without a row fails, and so does a row that no label uses any
    // more.
    EXPECT_EQ(labels, keys);
  }
}

TEST(MainMenuScene, ANewPlayerNamesThemselvesChoosesOptionsAndAnEpisode) {
  RealMenu m;
  m.Step(70);
  EXPECT_FALSE(m.Shown("Canvas/Fade"));
  EXPECT_EQ(m.Text(std::string(RealMenu::kColumn) + "/Play"), "Giòga");  // Sardinian by default

  // The name field takes accented letters and backspace, and stores as it goes.
  m.Click(std::string(RealMenu::kColumn) + "/NameField");
  // The click above has to come first, as it puts the typing into the field. The three events wait
  // in the queue and are handled in order within the one Step: "Nàdiax" loses its last letter to
  // the backspace and "Nàdia" is stored.
  m.engine.PushInput(eng::InputEvent::Typed("Nàdiax"));
  m.engine.PushInput(eng::InputEvent::Pressed(eng::Key::Backspace));
  m.engine.PushInput(eng::InputEvent::Pressed(eng::Key::Enter));
  m.Step();
  EXPECT_EQ(m.settings().GetString(flow::StoredSettings::kPlayerName), "Nàdia");
  EXPECT_EQ(flow::MainmenuController::Instance(m.engine)->PlayerName(), "Nàdia");

  // Options: Italian, and the music slider pressed at a quarter of its width.
  m.Click(std::string(RealMenu::kColumn) + "/Options");
  m.Step(20);
  m.Click(std::string(RealMenu::kOptions) + "/Italian");
  EXPECT_EQ(flow::LocalizationManager::CurrentLanguage(m.engine), "it");
  // The menu column behind the open options panel is relabelled at once, without a reload of the
  // scene.
  EXPECT_EQ(m.Text(std::string(RealMenu::kColumn) + "/Play"), "Gioca");
  // The rectangle is taken from the laid-out slider, so the test holds wherever the scene places
  // it. A press at x + w / 4, halfway down, should store about 0.25.
  const eng::Rect track = eng::FrameOf(*m.Find(std::string(RealMenu::kOptions) + "/Music")).rect;
  m.ClickAt({track.x + track.w * 0.25f, track.y + track.h * 0.5f});
  EXPECT_NEAR(m.settings().GetFloat(flow::OptionPanelController::MusicVolumeKey), 0.25f, 0.01f);
  m.Click(std::string(RealMenu::kOptions) + "/Close");
  m.Step(20);
  EXPECT_FALSE(m.Shown("Canvas/Options"));

  // The intro pages, one button per bundled episode, and back to the menu.
  m.Click(std::string(RealMenu::kColumn) + "/Play");
  // The same 72 frames as in the StartQuiz timeline test: 26 for the fade in, 26 for the fade out
  // and 20 for the intro to open.
  m.Step(72);
  EXPECT_TRUE(m.Shown(std::string(RealMenu::kCard) + "/Pages/Benvenuto"));
  m.Click(std::string(RealMenu::kCard) + "/Pages/Benvenuto/Next");
  // Gives the page change time to finish before the button on the next page is clicked.
  m.Step(13);
  m.Click(std::string(RealMenu::kCard) + "/Pages/Regole/Next");
  m.Step(13);
  const std::string buttons = std::string(RealMenu::kCard) + "/Pages/Puntate/Scroll/Buttons/";
  EXPECT_EQ(m.Text(buttons + "Button_Puntata1"), "Puntata 1");
  EXPECT_EQ(m.Text(buttons + "Button_Puntata3"), "Puntata 3");
  // The fourth button got no episode. It is looked up without the "Button_" prefix that the filled
  // buttons carry.
  EXPECT_FALSE(m.Shown(buttons + "Puntata4"));
  m.Click(std::string(RealMenu::kCard) + "/Back");
  m.Step(40);
  EXPECT_FALSE(m.Shown("Canvas/Intro"));
  EXPECT_TRUE(m.Shown("Canvas/Main"));
  // Being active is not enough: the menu must also have faded back to full opacity.
  EXPECT_FLOAT_EQ(m.Get<eng::CanvasGroup>("Canvas/Main")->alpha, 1);

  // Again, this time into an episode.
  m.Click(std::string(RealMenu::kColumn) + "/Play");
  m.Step(72);
  EXPECT_TRUE(m.Shown(std::string(RealMenu::kCard) + "/Pages/Benvenuto"));  // the pages start over
  m.Click(std::string(RealMenu::kCard) + "/Pages/Benvenuto/Next");
  m.Step(13);
  m.Click(std::string(RealMenu::kCard) + "/Pages/Regole/Next");
  m.Step(13);
  m.Click(buttons + "Button_Puntata2");
  // The episode number has to be in the settings before the fade ends, because the change of scene
  // follows 26 frames later.
  EXPECT_EQ(m.settings().GetInt(flow::StoredSettings::kCurrentEpisodio), 2);
  m.Step(26);
  EXPECT_EQ(m.engine.scenes().ActiveSceneName(), "Puntata");
}

TEST(MainMenuScene, DeletingSavedDataAsksFirst) {
  RealMenu m;
  // Seeded straight into the settings, so that there is a key to lose.
  m.settings().SetString(flow::StoredSettings::kPlayerName, "Nàdia");
  m.Step(70);
  m.Click(std::string(RealMenu::kColumn) + "/Options");
  m.Step(20);
  m.Click(std::string(RealMenu::kOptions) + "/Delete");
  m.Step(20);
  m.Click(std::string(RealMenu::kOptions) + "/Confirm/Card/Inner/No");
  m.Step(20);
  // Declining closes the question and must leave the stored name in place, which the second round
  // then deletes.
  EXPECT_TRUE(m.settings().HasKey(flow::StoredSettings::kPlayerName));
  m.Click(std::string(RealMenu::kOptions) + "/Delete");
  m.Step(20);
  m.Click(std::string(RealMenu::kOptions) + "/Confirm/Card/Inner/Yes");
  // Checked right after the click, before the confirmation has had time to close: the data goes on
  // the press, not at the end of the animation.
  EXPECT_FALSE(m.settings().HasKey(flow::StoredSettings::kPlayerName));
  // After the deletion the music volume reads 0.8 rather than zero, so the game does not fall
  // silent.
  EXPECT_FLOAT_EQ(m.settings().GetFloat(flow::OptionPanelController::MusicVolumeKey), 0.8f);
  m.Step(20);
  EXPECT_FALSE(m.Shown(std::string(RealMenu::kOptions) + "/Confirm"));
}

}  // namespace
