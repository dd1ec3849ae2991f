// The main menu with six episodes: the buttons cloned beyond the four in the
// scene join the list below them instead of piling up at one place, the list
// scrolls to the last, and the last one opens its episode; at a landscape
// and a portrait screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/ui/hit_test.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "flow/stored_settings.h"
#include "real_menu.h"
#include "support/more_episodes.h"

namespace flowtest {
namespace {

namespace fs = std::filesystem;

class SixEpisodes : public World, public ::testing::TestWithParam<eng::Vec2> {
 protected:
  SixEpisodes()
      : folder_(testsupport::ContentWithEpisodes(
            fs::temp_directory_path() / ("flow_six_episodes_" + std::to_string(::getpid())), 6)) {
    resources().SetRoot(folder_);
    engine.screenSize = GetParam();
    scene = &engine.scenes().LoadSceneFromText("MainMenu", ReadFile(folder_ / "scenes" / "MainMenu.json"),
                                               "MainMenu.json");
    engine.scenes().SetSceneFolder(folder_ / "scenes");
  }
  ~SixEpisodes() override {
    engine.scenes().UnloadAll();
    fs::remove_all(folder_);
  }

  void Click(const std::string& path) {
    const eng::Vec2 at = eng::CentreOf(Find(path));
    engine.PushInput(eng::InputEvent::Down(at));
    engine.PushInput(eng::InputEvent::Up(at));
    Step();
  }
  void OpenEpisodePage() {
    Step(70);
    Click(std::string(RealMenu::kColumn) + "/Play");
    Step(72);
    Click(std::string(RealMenu::kCard) + "/Pages/Benvenuto/Next");
    Step(13);
    Click(std::string(RealMenu::kCard) + "/Pages/Regole/Next");
    Step(13);
  }
  eng::Rect RectOf(const std::string& path) { return eng::FrameOf(*Find(path)).rect; }

  fs::path folder_;
  const std::string view_ = std::string(RealMenu::kCard) + "/Pages/Puntate/Scroll";
  const std::string list_ = view_ + "/Buttons/";
};

TEST_P(SixEpisodes, ClonedButtonsFormAListThatScrollsToTheLast) {
  OpenEpisodePage();
  const eng::Rect view = RectOf(view_);
  const eng::Rect card = RectOf(RealMenu::kCard);
  eng::Rect previous{};
  for (int i = 1; i <= 6; ++i) {
    const std::string name = list_ + "Button_Puntata" + std::to_string(i);
    ASSERT_NE(Find(name), nullptr);
    EXPECT_EQ(Find(name)->GetComponentInChildren<eng::Label>()->Text(), "Puntata " + std::to_string(i));
    const eng::Rect r = RectOf(name);
    EXPECT_GE(r.x, card.x) << name;
    EXPECT_LE(r.Right(), card.Right()) << name;
    if (i > 1) {
      EXPECT_GE(r.y, previous.Bottom() + 1) << name << " overlaps the one above";
    }
    previous = r;
  }
  // The first four show as before; the fifth is below the view and masked
  // there: a press on it reaches the card behind, not the button.
  EXPECT_LE(RectOf(list_ + "Button_Puntata4").Bottom(), view.Bottom());
  const eng::Rect fifth = RectOf(list_ + "Button_Puntata5");
  const eng::Vec2 hidden{fifth.Centre().x, view.Bottom() + 20};
  ASSERT_TRUE(fifth.Contains(hidden));
  EXPECT_EQ(eng::SelectableAt(engine, hidden), nullptr);

  auto* scroll = Get<eng::ScrollView>(view_);
  ASSERT_NE(scroll, nullptr);
  for (int i = 0; i < 20 && scroll->Offset() < scroll->MaxOffset(); ++i) {
    engine.PushInput(eng::InputEvent::Wheeled(view.Centre(), -1));
    Step();
  }
  const eng::Rect shown = RectOf(list_ + "Button_Puntata6");
  EXPECT_GE(shown.y, view.y);
  EXPECT_LE(shown.Bottom(), view.Bottom());
  Click(list_ + "Button_Puntata6");
  EXPECT_EQ(settings().GetInt(flow::StoredSettings::kCurrentEpisodio), 6);
}

INSTANTIATE_TEST_SUITE_P(Screens, SixEpisodes, ::testing::Values(eng::Vec2{1280, 720}, eng::Vec2{720, 1280}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace flowtest
