// The bundled "Puntata" scene with the real quiz games, played on a small
// episode through pointer presses and typing: the sequence's timeline (each
// game, its score handed to the score panel, the panel, the end panel),
// pausing during a countdown, and the scene's localisation table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "engine/ui/hit_test.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "flow/quiz_controller.h"
#include "flow_test_support.h"
#include "quiz/quiz_game_controller.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Every right answer is known in advance: the first button, the typed word
// "nuraghe", and a row order whose shuffles all leave exactly two rows right
// (only the "y" row can move, and never back into its own place).
constexpr const char* kEpisode = R"({
  "assetName": "Prova", "idpuntata": 1,
  "colpoSeccoQuestions": [
    {"question": "Prima?", "answers": ["Giusta", "No", "No", "No"], "correctAnswerIndex": 0},
    {"question": "Seconda?", "answers": ["Giusta", "No", "No", "No"], "correctAnswerIndex": 0}],
  "treIndiziEntries": [{"clue1": "Uno", "clue2": "Due", "clue3": "Tre", "acceptedAnswers": ["nuraghe"]}],
  "lingeaGiustaEntries": [{"prompt": "Ordina", "correctOrder": ["x", "x", "x", "y"]}]})";

const std::string kZuziz = "Canvas/ZuzizEzuvu";
const std::string kTreIndizi = "Canvas/TreIndizi";
const std::string kLineaGiusta = "Canvas/LineaGiusta";
const std::string kPanel = "Canvas/Punteggio";

// The bundled scene, sounds and table over a content folder whose only
// episode is the one above.
class PuntataWorld : public flowtest::World {
 public:
  PuntataWorld() : content_(fs::temp_directory_path() / ("puntata-test-" + std::to_string(::getpid()))) {
    fs::remove_all(content_);
    fs::create_directories(content_ / "episodes");
    fs::create_directories(content_ / "localization");
    for (int id = 1; id <= 3; ++id) {
      json episode = json::parse(kEpisode);
      episode["idpuntata"] = id;
      std::ofstream(content_ / "episodes" / ("puntata_" + std::to_string(id) + ".json")) << episode.dump();
    }
    // The scene lists no episodes of its own: the index drives it.
    std::ofstream(content_ / "episodes" / "index.json") << R"({"episodes": ["puntata_1", "puntata_2", "puntata_3"]})";
    fs::copy_file(fs::path(QS_CONTENT_DIR) / "localization" / "localization_Puntata.json",
                  content_ / "localization" / "localization_Puntata.json");
    fs::create_directory_symlink(fs::path(QS_CONTENT_DIR) / "sounds", content_ / "sounds");
    resources().SetRoot(content_);
    settings().SetInt("current_episodio", 2);
    settings().SetString("player_name", "Bainzu");
    engine.scenes().SetSceneFolder(fs::path(QS_CONTENT_DIR) / "scenes");
    scene = &engine.scenes().LoadSceneNow("Puntata");
  }
  ~PuntataWorld() {
    engine.scenes().UnloadAll();
    fs::remove_all(content_);
  }
  PuntataWorld(const PuntataWorld&) = delete;

  int Frame() const { return static_cast<int>(engine.time().frameCount); }
  bool Shown(const std::string& path) { return Find(path)->ActiveInHierarchy(); }
  std::string Text(const std::string& path) { return Get<eng::Label>(path)->Text(); }
  float Alpha(const std::string& path) { return Get<eng::CanvasGroup>(path)->alpha; }

  // Steps until `done` holds (checked after each frame); fails after `limit` s.
  int StepUntil(const std::function<bool()>& done, double limit = 60) {
    const int last = Frame() + static_cast<int>(limit * 64);
    while (!done()) {
      if (Frame() >= last) {
        ADD_FAILURE() << "still waiting at frame " << Frame();
        break;
      }
      Step();
    }
    return Frame();
  }
  void Click(const std::string& path) {
    const eng::Vec2 at = eng::CentreOf(Find(path));
    engine.PushInput(eng::InputEvent::Down(at));
    engine.PushInput(eng::InputEvent::Up(at));
    Step();
  }
  void Type(const std::string& text) {
    engine.PushInput(eng::InputEvent::Typed(text));
    Step();
  }
  void Key(eng::Key key) {
    engine.PushInput(eng::InputEvent::Pressed(key));
    Step();
  }
  // From the intro page, once its start button can be used.
  void StartGame(const std::string& game) {
    const std::string start = game + "/Intro/Panel/StartButton";
    StepUntil([&] { return Get<eng::Button>(start)->IsInteractable(); });
    Click(start);
  }

 private:
  fs::path content_;
};

TEST(PuntataScene, PlaysEachGameThenItsScorePanelThenTheEndPanel) {
  PuntataWorld w;
  eng::LogCapture log;
  w.Step();
  EXPECT_TRUE(w.Shown("Canvas/Fade"));
  EXPECT_EQ(w.Alpha("Canvas/Fade"), 1);
  for (const auto& hidden : {kZuziz, kTreIndizi, kLineaGiusta, kPanel, std::string("Canvas/Fine"),
                             std::string("Canvas/PauseModal"), std::string("Canvas/TopBar/Header")})
    EXPECT_FALSE(w.Shown(hidden)) << hidden;
  EXPECT_EQ(w.Text("Canvas/TopBar/Player"), "Bainzu");
  EXPECT_EQ(w.Text(kPanel + "/Panel/Player"), "Bainzu");

  // 1 s to the sequence, its 0.6-s fade and 1 s more: the first game and the header.
  EXPECT_EQ(w.StepUntil([&] { return w.Shown(kZuziz); }), 129);
  EXPECT_TRUE(w.Shown("Canvas/TopBar/Header"));
  EXPECT_FALSE(w.Shown("Canvas/Fade"));
  EXPECT_EQ(w.Alpha(kZuziz), 0);
  w.Step(39);  // 0.6 s
  EXPECT_EQ(w.Alpha(kZuziz), 1);
  EXPECT_EQ(w.Alpha("Canvas/TopBar/Header"), 1);

  struct Game {
    std::string path;
    std::function<void()> play;
    std::string score, total;
  };
  const Game games[] = {
      {kZuziz,
       [&] {
         for (int i = 0; i < 2; ++i) {
           w.StepUntil([&] { return w.Get<eng::Button>(kZuziz + "/Game/Answers/Answer0")->IsInteractable(); });
           w.Click(kZuziz + "/Game/Answers/Answer0");
         }
       },
       "2", "2"},
      {kTreIndizi,
       [&] {
         w.Click(kTreIndizi + "/Game/Answer");
         w.Type("nuraghex");
         w.Key(eng::Key::Backspace);
         w.Key(eng::Key::Enter);
       },
       "3", "5"},
      {kLineaGiusta, [&] { w.Click(kLineaGiusta + "/Game/Confirm"); }, "2", "7"},
  };
  for (int i = 0; i < 3; ++i) {
    const Game& g = games[i];
    SCOPED_TRACE(g.path);
    if (i > 0) {
      EXPECT_TRUE(w.Shown(g.path));
    }
    w.StartGame(g.path);
    g.play();
    const int ended = w.StepUntil([&] { return !w.Shown(g.path); });
    EXPECT_TRUE(w.Shown("Canvas/TopBar/Header"));  // fading out
    // The score goes to the panel when the sequence sees the game closed...
    w.Step();
    const std::string row = kPanel + "/Panel/Rows/Row" + std::to_string(i);
    EXPECT_EQ(w.Text(row + "/Score"), g.score);
    EXPECT_EQ(w.Text(kPanel + "/Panel/Totale/Value"), g.total);
    // ...and the panel opens 1 s later, with the rows played so far.
    EXPECT_EQ(w.StepUntil([&] { return w.Shown(kPanel); }), ended + 65);
    EXPECT_FALSE(w.Shown("Canvas/TopBar/Header"));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(w.Shown(kPanel + "/Panel/Rows/Row" + std::to_string(r)), r <= i) << r;
    w.Step(32);
    // The time bar runs, except after the last game.
    const float fill = w.Get<eng::Image>(kPanel + "/Panel/Track/Bar")->fillAmount;
    if (i < 2) {
      EXPECT_GT(fill, 0.9f);
    } else {
      EXPECT_EQ(fill, 0);
    }
    // 10 s open, a 0.5-s fade out, then 1 s before what follows.
    const int opened = ended + 65;
    EXPECT_EQ(w.StepUntil([&] { return !w.Shown(kPanel); }), opened + 640 + 32);
    const std::string next = i < 2 ? games[i + 1].path : std::string("Canvas/Fine");
    EXPECT_EQ(w.StepUntil([&] { return w.Shown(next); }), opened + 640 + 32 + 65);
  }
  EXPECT_EQ(w.Alpha("Canvas/Fine"), 0);
  w.Step(64);
  EXPECT_EQ(w.Alpha("Canvas/Fine"), 1);
  EXPECT_EQ(w.Text("Canvas/Fine/Box/Total"), "punteggio finale: 7");
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

TEST(PuntataScene, PauseDuringACountdownHoldsTheGameUntilTheModalHasClosed) {
  PuntataWorld w;
  w.Step();  // the sequence hides the games
  w.StepUntil([&] { return w.Shown(kZuziz); });
  w.StartGame(kZuziz);
  const std::string timer = kZuziz + "/Game/TimerBox/Timer";
  w.Step(64 * 2 + 8);
  EXPECT_EQ(w.Text(timer), "02:58");

  w.Click("Canvas/TopBar/Pause");
  EXPECT_EQ(w.engine.time().timeScale, 0);
  EXPECT_TRUE(w.Shown("Canvas/PauseModal"));
  w.Step(20);  // 0.3 s of unscaled time
  EXPECT_EQ(w.Alpha("Canvas/PauseModal"), 1);
  // The modal covers the answers; the countdown stands still.
  w.Click(kZuziz + "/Game/Answers/Answer0");
  w.Step(64 * 5);
  EXPECT_EQ(w.Text(timer), "02:58");
  EXPECT_EQ(w.Get<quiz::QuizGameController>(kZuziz)->currentScore, 0);

  w.Click("Canvas/PauseModal/Box/Resume");  // the 0.3-s fade starts in this frame
  w.Step(19);
  EXPECT_EQ(w.engine.time().timeScale, 0);  // still paused while it fades out
  EXPECT_TRUE(w.Shown("Canvas/PauseModal"));
  w.Step();
  EXPECT_EQ(w.engine.time().timeScale, 1);
  EXPECT_FALSE(w.Shown("Canvas/PauseModal"));
  // The second that was running when the game paused finishes now.
  w.StepUntil([&] { return w.Text(timer) == "02:57"; }, 1);
  // And the answers take presses again.
  w.Click(kZuziz + "/Game/Answers/Answer0");
  EXPECT_EQ(w.Get<quiz::QuizGameController>(kZuziz)->currentScore, 1);
}

void CollectLabels(const json& object, std::multiset<std::string>& out) {
  for (const json& c : object.value("components", json::array()))
    if (c.value("type", "") == "Label" && !c.value("text", "").empty()) out.insert(c["text"].get<std::string>());
  for (const json& child : object.value("children", json::array())) CollectLabels(child, out);
}

TEST(PuntataScene, TheTableHasEveryLabelInBothLanguagesAndNothingElse) {
  std::ifstream sceneFile(fs::path(QS_CONTENT_DIR) / "scenes" / "Puntata.json");
  std::ifstream tableFile(fs::path(QS_CONTENT_DIR) / "localization" / "localization_Puntata.json");
  const json scene = json::parse(sceneFile);
  const json table = json::parse(tableFile);
  std::multiset<std::string> labels;
  for (const json& o : scene["objects"]) CollectLabels(o, labels);
  ASSERT_FALSE(labels.empty());
  for (const std::string& text : labels) {
    ASSERT_TRUE(table.contains(text)) << text;
    EXPECT_EQ(table[text].value("it", ""), text);  // labels are authored in Italian
    EXPECT_FALSE(table[text].value("sc", "").empty()) << text;
  }
  for (const auto& [key, entry] : table.items()) EXPECT_EQ(labels.count(key) > 0, true) << key;
}

TEST(PuntataScene, LabelsShowTheStoredLanguage) {
  for (const auto& [language, start] : {std::pair<std::string, std::string>{"", "Comintza"}, {"it", "Inizia"}}) {
    PuntataWorld w;
    if (!language.empty()) w.settings().SetString("language", language);
    w.Step();
    EXPECT_EQ(w.Text(kZuziz + "/Intro/Panel/StartButton/Label"), start);
  }
}

}  // namespace
