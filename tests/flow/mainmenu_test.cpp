/*
 * Drives the main menu in a small scene built by MenuWorld and checks it frame by frame: start-up,
 * the way into the intro, the episode buttons, the exits and the player name. Time moves only
 * through Step at 1/64 s a frame, so durations turn into exact frame counts; a 0.4 s fade, for
 * one, takes 26. Tests call the controllers or invoke a button's onClick directly, then compare
 * fade, panels, audio, settings and log. Those that change scene also need a SceneFolder, set on
 * the engine before the first Step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "flow/stored_settings.h"
#include "menu_test_scene.h"

using namespace flowtest;
using eng::AudioSource;

namespace {

// A scene folder holding an empty "Puntata" scene.
class SceneFolder {
 public:
  // The folder name depends on the process alone, so keep one SceneFolder alive at a time. The
  // tests declare it before the MenuWorld, which means it is removed only after the world is gone.
  SceneFolder() : dir_(std::filesystem::temp_directory_path() / ("flow_scenes_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine can read it.
    std::ofstream(dir_ / "Puntata.json") << R"({"objects": [{"name": "Episodio"}]})";
  }
  ~SceneFolder() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

TEST(MainMenu, StartUpTimeline) {
  MenuWorld w;
  struct Row {
    int frame;
    float fadeAlpha;
    bool fadeActive;
  };
  // 1 s of ease-out quadratic from frame 1: 1 - (1 - (1 - t)^2) = (1 - t)^2.
  const Row rows[] = {{1, 1, true}, {33, 0.25f, true}, {64, 1.0f / 4096, true}, {65, 0, false}, {80, 0, false}};
  int frame = 0;
  for (const Row& r : rows) {
    // Steps only the difference to the previous row, so rows must be listed in rising frame order.
    w.Step(r.frame - frame);
    frame = r.frame;
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NEAR(w.fade->alpha, r.fadeAlpha, 1e-6);
    EXPECT_EQ(w.fade->object()->ActiveSelf(), r.fadeActive);
    EXPECT_TRUE(w.Main()->ActiveSelf());
    EXPECT_FALSE(w.Find("Canvas/Intro")->ActiveSelf());
    EXPECT_FALSE(w.Find("Canvas/Options")->ActiveSelf());
    EXPECT_FALSE(w.Find("Canvas/Credits")->ActiveSelf());
  }
  EXPECT_TRUE(w.Get<AudioSource>("Theme")->IsPlaying());
  EXPECT_FALSE(w.Get<AudioSource>("Music")->IsPlaying());
  EXPECT_FLOAT_EQ(w.engine.time().timeScale, 1);
}

TEST(MainMenu, StartQuizTimeline) {
  MenuWorld w;
  // Gets past the start-up fade, which ends in frame 65, so that StartQuiz begins from a
  // transparent, inactive panel.
  w.Step(70);
  auto* theme = w.Get<AudioSource>("Theme");
  auto* music = w.Get<AudioSource>("Music");
  w.menu->StartQuiz();

  struct Row {
    // In the two float columns, -1 stands for "strictly between the end values"; only the frames
    // where a tween starts or completes have an exact number.
    int after;  // frames after StartQuiz
    float fadeAlpha;
    bool fadeActive, mainActive, introActive, introInteractable;
    bool themePlaying;
    float musicVolume;
  };
  // Fade panel 0.4 s in (26 frames), 0.4 s out (26 more), then the intro
  // opens over 0.3 s unscaled (20 frames). Theme out over 0.6 s (39
  // frames), music up to 0.2 over 0.8 s (52 frames).
  const Row rows[] = {
      {0, 0, true, true, false, false, true, 0},
      {25, -1, true, true, false, false, true, -1},
      {26, 1, true, false, false, false, true, -1},
      {38, -1, true, false, false, false, true, -1},
      {39, -1, true, false, false, false, false, -1},
      {51, -1, true, false, false, false, false, -1},
      {52, 0, false, false, true, false, false, 0.2f},
      {71, 0, false, false, true, false, false, 0.2f},
      {72, 0, false, false, true, true, false, 0.2f},
  };
  // The pairs 25/26, 38/39, 51/52 and 71/72 sit on either side of a change, so a tween one frame
  // too long or too short fails. The main panel goes in frame 26, when the fade panel is opaque
  // and hides the switch. The intro appears at 52 but takes input only from 72, once it is fully
  // open.
  int after = 0;
  for (const Row& r : rows) {
    w.Step(r.after - after);
    after = r.after;
    SCOPED_TRACE("frame +" + std::to_string(after));
    if (r.fadeAlpha >= 0)
      EXPECT_NEAR(w.fade->alpha, r.fadeAlpha, 1e-6);
    else
      EXPECT_TRUE(w.fade->alpha > 0 && w.fade->alpha < 1) << w.fade->alpha;
    EXPECT_EQ(w.fade->object()->ActiveSelf(), r.fadeActive);
    EXPECT_EQ(w.Main()->ActiveSelf(), r.mainActive);
    EXPECT_EQ(w.intro->object()->ActiveSelf(), r.introActive);
    EXPECT_EQ(w.intro->object()->GetComponent<eng::CanvasGroup>()->interactable, r.introInteractable);
    EXPECT_EQ(theme->IsPlaying(), r.themePlaying);
    // The music already plays in row 0, at volume 0: it starts with the call and is then faded up
    // while the theme fades out.
    EXPECT_TRUE(music->IsPlaying());
    if (r.musicVolume >= 0)
      EXPECT_NEAR(music->Volume(), r.musicVolume, 1e-6);
    else
      EXPECT_TRUE(music->Volume() > 0 && music->Volume() < 0.2f) << music->Volume();
  }
  EXPECT_TRUE(w.intro->IsOpen());
  EXPECT_FLOAT_EQ(theme->Volume(), 0);
}

// One scene layout and episode list with the buttons expected from them. A null in `puntate` is an
// empty entry, and `warning` says whether the message about too few buttons must be logged.
struct ButtonCase {
  const char* name;
  int sceneButtons;
  bool buttonTemplate;
  std::vector<flow::EpisodioRef> puntate;
  std::vector<std::string> active;  // the active children of Buttons, in order
  std::vector<std::string> labels;
  bool warning;
};

TEST(MainMenu, EpisodeButtonTable) {
  const auto a = Episode(1, "Uno"), b = Episode(2, "Due"), c = Episode(3, "Tre");
  const std::string kWarning =
      "[Intro] Pulsanti insufficienti e nessun puntataButtonPrefab assegnato: alcune puntate non avranno un pulsante.";
  // Buttons are handed out in order to the entries that hold an episode. In the third case the
  // second button therefore goes to "Tre" and is named after it, yet its label still says "Puntata
  // 3", not 2.
  const ButtonCase cases[] = {
      {"one button per episode", 3, false, {a, b, c}, {"Button_Uno", "Button_Due", "Button_Tre"},
       {"Puntata 1", "Puntata 2", "Puntata 3"}, false},
      {"surplus buttons are deactivated", 3, false, {a, b}, {"Button_Uno", "Button_Due"},
       {"Puntata 1", "Puntata 2"}, false},
      {"an empty entry takes no button", 3, false, {a, nullptr, c}, {"Button_Uno", "Button_Tre"},
       {"Puntata 1", "Puntata 3"}, false},
      {"a template is cloned for the episodes beyond the buttons", 2, true, {a, b, c},
       {"Button_Uno", "Button_Due", "Button_Tre"}, {"Puntata 1", "Puntata 2", "Puntata 3"}, false},
      {"without a template the last episodes get no button", 2, false, {a, b, c}, {"Button_Uno", "Button_Due"},
       {"Puntata 1", "Puntata 2"}, true},
      {"no episodes: every button is hidden", 2, false, {}, {}, {}, false},
  };
  for (const ButtonCase& k : cases) {
    SCOPED_TRACE(k.name);
    eng::LogCapture log;
    MenuWorld w({.sceneButtons = k.sceneButtons, .buttonTemplate = k.buttonTemplate}, k.puntate);
    w.Step();
    w.menu->StartQuiz();
    // The intro is fully open 72 frames after StartQuiz, so by 80 its buttons must respond.
    w.Step(80);
    std::vector<std::string> active, labels;
    for (eng::Object* child : w.Find("Canvas/Intro/Buttons")->Children()) {
      if (!child->ActiveSelf()) continue;
      active.push_back(child->name);
      labels.push_back(child->GetComponentInChildren<eng::Label>()->Text());
      EXPECT_TRUE(child->GetComponent<eng::Button>()->IsInteractable()) << child->name;
    }
    EXPECT_EQ(active, k.active);
    EXPECT_EQ(labels, k.labels);
    EXPECT_EQ(log.Contains(kWarning), k.warning);
    // Surplus buttons are switched off but not removed, so they still count here. With the
    // template, two scene buttons and one clone make 3, which also shows that the template itself
    // is not a child of Buttons.
    EXPECT_EQ(w.Find("Canvas/Intro/Buttons")->ChildCount(), std::max<int>(k.sceneButtons, k.buttonTemplate ? 3 : 0));
  }
}

TEST(MainMenu, NoButtonsRootBuildsNothingSilently) {
  eng::LogCapture log;
  MenuWorld w({.buttonsRoot = false}, {Episode(1, "Uno")});
  w.Step(2);
  // There is an episode to show but nowhere to put its button; the menu must take that without a
  // warning.
  EXPECT_TRUE(w.intro->PuntateButtons().empty());
  EXPECT_TRUE(log.Warnings().empty());
}

TEST(MainMenu, EpisodeButtonLocksStoresAndLoadsAfterTheFade) {
  SceneFolder folder;
  MenuWorld w({}, {Episode(4, "Uno"), Episode(7, "Due")});
  w.engine.scenes().SetSceneFolder(folder.Path());
  w.Step(70);
  // Opens the intro directly and skips the fade of StartQuiz. Opening takes 0.25 s, which is 16
  // frames, so 20 are enough.
  w.intro->Open(0.25f);
  w.Step(20);

  w.ButtonAt("Canvas/Intro/Buttons/Button_Due")->onClick.Invoke();
  // Every button is locked within the press itself, before any frame runs, so a second press
  // cannot pick another episode during the fade.
  for (const auto& button : w.intro->PuntateButtons()) EXPECT_FALSE(button->interactable);
  EXPECT_EQ(w.settings().GetInt(flow::StoredSettings::kCurrentEpisodio), 7);
  EXPECT_TRUE(w.fade->object()->ActiveSelf());
  // The fade takes 26 frames: after 25 the menu is still the active scene, and the next frame
  // loads the episode.
  w.Step(25);
  EXPECT_EQ(w.engine.scenes().ActiveSceneName(), "MainMenu");
  w.Step();
  EXPECT_EQ(w.engine.scenes().ActiveSceneName(), "Puntata");
  // The old menu must have given up its registration along with its scene.
  EXPECT_EQ(flow::MainmenuController::Instance(w.engine), nullptr);
}

TEST(MainMenu, AnEpisodeWithoutASceneLeavesTheMenuUsable) {
  SceneFolder folder;
  eng::LogCapture log;
  MenuWorld w({}, {Episode(1, "Uno", "Nessuna"), Episode(2, "Due", "Puntata")});
  // Set before the first Step, because the menu checks each episode's scene against this folder
  // when it fills the buttons.
  w.engine.scenes().SetSceneFolder(folder.Path());
  w.Step(70);
  w.intro->Open(0.25f);
  w.Step(20);
  // Said as soon as the episodes are on their buttons, before any press.
  EXPECT_EQ(log.Messages(eng::LogLevel::Error),
            std::vector<std::string>{"[Intro] La puntata \"Uno\" apre la scena \"Nessuna\", che non esiste."});

  w.ButtonAt("Canvas/Intro/Buttons/Button_Uno")->onClick.Invoke();
  w.Step(26);
  EXPECT_EQ(w.engine.scenes().ActiveSceneName(), "MainMenu");
  // An ASSERT, as the next line indexes the second message. The first came when the buttons were
  // filled, the second when the load failed.
  ASSERT_EQ(log.Messages(eng::LogLevel::Error).size(), 2u);
  EXPECT_NE(log.Messages(eng::LogLevel::Error)[1].find("Nessuna"), std::string::npos);
  // The load fails in the frame in which the panel turns opaque; the way back starts from there
  // and takes another 26 frames.
  EXPECT_FLOAT_EQ(w.fade->alpha, 1);

  // The fade panel fades back out and the episode buttons work again.
  w.Step(26);
  EXPECT_FALSE(w.fade->object()->ActiveSelf());
  EXPECT_TRUE(w.ButtonAt("Canvas/Intro/Buttons/Button_Uno")->IsInteractable());
  EXPECT_TRUE(w.ButtonAt("Canvas/Intro/Buttons/Button_Due")->IsInteractable());
  w.ButtonAt("Canvas/Intro/Buttons/Button_Due")->onClick.Invoke();
  w.Step(26);
  EXPECT_EQ(w.engine.scenes().ActiveSceneName(), "Puntata");
  EXPECT_EQ(w.settings().GetInt(flow::StoredSettings::kCurrentEpisodio), 2);
}

TEST(MainMenu, AnEpisodeWithAnEmptySceneNameLeavesTheMenuUsable) {
  eng::LogCapture log;
  MenuWorld w({}, {Episode(1, "Uno", "")});
  w.Step(70);
  w.intro->Open(0.25f);
  w.Step(20);
  w.ButtonAt("Canvas/Intro/Buttons/Button_Uno")->onClick.Invoke();
  // Covers 26 frames of fade in, the failed load and 26 frames of fade out.
  w.Step(52);
  EXPECT_EQ(log.Messages(eng::LogLevel::Error).size(), 2u) << "once at content load, once on the press";
  EXPECT_FALSE(w.fade->object()->ActiveSelf());
  EXPECT_TRUE(w.intro->PuntateButtons()[0]->IsInteractable());
}

TEST(MainMenu, ASecondExitDuringTheFadeReplacesTheFirst) {
  SceneFolder folder;
  MenuWorld w;
  w.engine.scenes().SetSceneFolder(folder.Path());
  w.Step(70);
  w.menu->CloseApp();
  w.Step(10);
  // Ten frames into the exit fade a different exit is asked for. The first would have quit 16
  // frames later, well within the 26 stepped below, so the final check proves it was cancelled and
  // not merely late.
  w.menu->LoadPuntata("Puntata");
  EXPECT_FLOAT_EQ(w.fade->alpha, 0);  // each exit fades from transparent
  w.Step(26);
  EXPECT_EQ(w.engine.scenes().ActiveSceneName(), "Puntata");
  EXPECT_FALSE(w.engine.QuitRequested());
}

TEST(MainMenu, CloseAppQuitsAfterTheFade) {
  MenuWorld w;
  w.Step(70);
  w.menu->CloseApp();
  w.Step(25);
  EXPECT_FALSE(w.engine.QuitRequested());
  w.Step();
  EXPECT_TRUE(w.engine.QuitRequested());
}

TEST(MainMenu, IntroPagesCrossFadeAndStartOverOnEachOpen) {
  MenuWorld w;
  // 0.25 s is exactly 16 frames, so 8 frames are exactly half of the page fade.
  w.intro->pageFadeDuration = 0.25f;
  w.Step();
  w.intro->Open(0.25f);
  w.Step(20);
  auto page = [&](int i) { return w.Find("Canvas/Intro/Pages/Page" + std::to_string(i)); };
  auto alpha = [&](int i) { return page(i)->GetComponent<eng::CanvasGroup>()->alpha; };

  w.intro->NextPanel();
  EXPECT_EQ(w.intro->CurrentIndex(), 1);
  EXPECT_TRUE(page(0)->ActiveSelf());
  // Both pages are active during the cross-fade, the new one starting transparent.
  EXPECT_TRUE(page(1)->ActiveSelf());
  EXPECT_FLOAT_EQ(alpha(1), 0);
  w.Step(8);
  // Halfway the ease-out quadratic has covered 1 - 0.5 * 0.5 = 0.75, so the old page is at 0.25
  // and the new one at 0.75.
  EXPECT_NEAR(alpha(0), 0.25f, 1e-6);
  EXPECT_NEAR(alpha(1), 0.75f, 1e-6);
  w.Step(8);
  EXPECT_FALSE(page(0)->ActiveSelf());
  EXPECT_FLOAT_EQ(alpha(1), 1);

  w.intro->NextPanel();
  w.Step(16);
  w.intro->NextPanel();  // on the last page: nothing
  EXPECT_EQ(w.intro->CurrentIndex(), 2);
  EXPECT_TRUE(page(2)->ActiveSelf());

  w.intro->NextPanel();
  w.intro->CloseIntroPanel();
  w.Step(20);
  EXPECT_FALSE(w.intro->object()->ActiveSelf());
  // Pages 0 and 1 were faded out on the way to the last page. Opening must therefore reset the
  // alpha of all three as well as the index, or a page would be shown transparent on the second
  // visit.
  w.intro->Open(0.25f);
  EXPECT_EQ(w.intro->CurrentIndex(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(page(i)->ActiveSelf(), i == 0) << i;
    EXPECT_FLOAT_EQ(alpha(i), 1) << i;
  }
}

TEST(MainMenu, NextPanelWithASinglePageDoesNothing) {
  MenuWorld w({.pages = 1});
  w.Step();
  w.intro->Open(0.25f);
  w.intro->NextPanel();
  w.Step(20);
  // The only page is also the last one, so it must be neither advanced past nor faded out.
  EXPECT_EQ(w.intro->CurrentIndex(), 0);
  EXPECT_TRUE(w.Find("Canvas/Intro/Pages/Page0")->ActiveSelf());
}

TEST(MainMenu, ASecondMenuRemovesItself) {
  MenuWorld w;
  eng::Object* second = w.scene->CreateRoot("Second");
  second->AddComponent<flow::MainmenuController>();
  // The newcomer is marked destroyed while it is being added, before any Step, but leaves the
  // scene only during the following frames.
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(flow::MainmenuController::Instance(w.engine), w.menu);
  w.Step(2);
  EXPECT_EQ(w.scene->Find("Second"), nullptr);
  EXPECT_EQ(flow::MainmenuController::Instance(w.engine), w.menu);
}

TEST(MainMenu, SetPlayerNameStoresTheTextAsGiven) {
  MenuWorld w;
  EXPECT_EQ(w.menu->PlayerName(), "Giocatore");
  for (const std::string name : {"Bustianu Pirastru", "Nàdia", ""}) {
    w.menu->SetPlayerName(name);
    EXPECT_EQ(w.menu->PlayerName(), name);
    EXPECT_TRUE(w.settings().HasKey(flow::StoredSettings::kPlayerName));
    // The "?" fallback tells a stored empty name from a missing one: clearing the name keeps the
    // key and does not bring "Giocatore" back.
    EXPECT_EQ(w.settings().GetString(flow::StoredSettings::kPlayerName, "?"), name);
  }
}

}  // namespace
