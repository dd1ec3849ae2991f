// QuizController on a small hand-made scene: which episode it plays, the
// start-up timeline when none can be played, the single instance and the
// quiz-game count it gives the score panel, and the scene exits (scaled
// time, a second exit replacing the first). The sequence with the real quiz
// games runs in puntata_scene_test.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "flow/quiz_controller.h"
#include "flow/stored_settings.h"
#include "flow_test_support.h"
#include "quiz/colpo_secco_controller.h"
#include "quiz/quiz_sequence.h"

namespace {

using flow::QuizController;
using flowtest::Component;
using flowtest::Node;
using json = nlohmann::json;

// Frames of 1/64 s: Start runs in frame 1, the sequence starts 1 s later
// (frame 65) and its first step comes after the 0.6-s fade and 1 s more.
constexpr int kSequenceFrame = 65;
// 65 + 64 = 129. The fade-out that starts at frame 65 has ended by frame 104, so the first step
// finds the fade panel already off.
constexpr int kFirstGameFrame = kSequenceFrame + 64;

// References between components are absolute paths such as "Canvas/Game0/Timer", so a node renamed
// here has to be renamed in every path that names it. The order of quizGamePanels is the order of
// play.
json SmallScene(int games = 1) {
  json gameNodes = json::array();
  json gameRefs = json::array();
  for (int i = 0; i < games; ++i) {
    const std::string name = "Game" + std::to_string(i);
    gameNodes.push_back(Node(name,
                             {Component("CanvasGroup"),
                              Component("ColpoSeccoController", {{"timerLabel", "Canvas/" + name + "/Timer"},
                                                                 {"questionText", "Canvas/" + name + "/Question"}})},
                             {Node("Timer", {Component("Label")}), Node("Question", {Component("Label")})}));
    gameRefs.push_back("Canvas/" + name);
  }
  json children = {Node("Header", {Component("CanvasGroup")}), Node("Name", {Component("Label", {{"text", "Nome"}})}),
                   Node("End", {Component("CanvasGroup")}), Node("Pause", {Component("CanvasGroup")}),
                   Node("Fade", {Component("CanvasGroup")}),
                   Node("Score", {Component("CanvasGroup"), Component("PunteggioController")})};
  for (auto& g : gameNodes) children.push_back(g);
  return json::array({Node("Canvas", {Component("Canvas")}, children),
                      Node("Quiz", {Component("QuizController", {{"playerNamelabel", "Canvas/Name"},
                                                                 {"header", "Canvas/Header"},
                                                                 {"quizGamePanels", gameRefs},
                                                                 {"punteggioPanel", "Canvas/Score"},
                                                                 {"fineGiocoPanel", "Canvas/End"},
                                                                 {"fadePanel", "Canvas/Fade"},
                                                                 {"pauseModalPanel", "Canvas/Pause"}})})});
}

// Two calls with the same id also give the same resource name, "e1" for id 1, so only the question
// text and the object itself tell them apart.
flow::EpisodioRef Episode(int id, const std::string& question) {
  auto e = std::make_shared<flow::Episodio>();
  e->idpuntata = id;
  e->resourceName = e->assetName = "e" + std::to_string(id);
  quiz::ColpoSeccoQuestion q;
  q.question = question;
  e->colpoSeccoQuestions = {q};
  return e;
}

// Construction loads the scene but steps no frame, so a test can still change settings, episodes
// and panels before Start reads them in frame 1.
struct SmallWorld : flowtest::World {
  explicit SmallWorld(int games = 1) {
    engine.scenes().SetSceneFolder("/nonexistent/scenes");
    Load("Puntata", SmallScene(games));
    quiz = Get<QuizController>("Quiz");
    loadFailed = engine.scenes().onLoadFailed.Connect([this](std::string name) { loadsRequested.push_back(name); });
  }
  // The load handler holds this world's address, and a copy would leave it writing to the first
  // world. Declaring this also rules out an implicit move.
  SmallWorld(const SmallWorld&) = delete;
  bool Active(const std::string& path) { return Find(path)->ActiveSelf(); }
  float Alpha(const std::string& path) { return Get<eng::CanvasGroup>(path)->alpha; }

  QuizController* quiz = nullptr;
  // The scene folder is empty, so every requested load fails and is counted here.
  std::vector<std::string> loadsRequested;
  eng::Connection loadFailed;
};

TEST(QuizController, PicksTheStoredEpisodeOrFallsBackToTheFirstUsableEntry) {
  const auto a = Episode(1, "A"), b = Episode(2, "B"), zero = Episode(0, "Z"), twin = Episode(1, "A2");
  const std::string noMatch = "Nessun episodio con idpuntata ";
  struct Case {
    std::string name;
    std::vector<flow::EpisodioRef> list;
    std::optional<int> stored;
    flow::EpisodioRef expected;
    std::vector<std::string> warnings;
  };
  // An id is looked up from the front, a missing setting counts as 0, and empty entries are passed
  // over. When no id matches, the first non-empty entry is used with a warning: {nullptr, b, a}
  // with 9 stored gives b. A list without a usable entry gives no episode and its own message.
  const std::vector<Case> cases = {
      {"match", {a, b}, 2, b, {}},
      {"nothing stored plays id 0", {a, zero}, std::nullopt, zero, {}},
      {"nothing stored, no id 0", {a, b}, std::nullopt, a, {noMatch + "0: uso il primo della lista."}},
      {"no match", {a, b}, 7, a, {noMatch + "7: uso il primo della lista."}},
      {"negative id", {a, b}, -3, a, {noMatch + "-3: uso il primo della lista."}},
      {"first entry empty, second matches", {nullptr, b}, 2, b, {}},
      {"first entry empty, no match", {nullptr, b, a}, 9, b, {noMatch + "9: uso il primo della lista."}},
      {"same id twice: the first", {twin, a}, 1, twin, {}},
      {"empty list", {}, 1, nullptr, {"[QuizController] Nessun episodio nella lista: nessun gioco verrà giocato."}},
      {"only empty entries", {nullptr, nullptr}, 1, nullptr,
       {"[QuizController] Nessun episodio nella lista: nessun gioco verrà giocato."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case, because the choice is made when Start runs in the first frame; the
    // setting and the list must be in place before Step.
    SmallWorld w;
    if (c.stored) w.settings().SetInt("current_episodio", *c.stored);
    w.quiz->episodioList = c.list;
    eng::LogCapture log;
    w.Step();
    EXPECT_EQ(w.quiz->Episodio(), c.expected);
    EXPECT_EQ(log.Warnings(), c.warnings);
    auto* game = w.Get<quiz::ColpoSeccoController>("Canvas/Game0");
    if (c.expected) {
      // Stops the test here on failure, since the next line indexes the first question. The
      // questions reach the game in frame 1, long before it is played at frame 129.
      ASSERT_EQ(game->questions.size(), 1u);
      EXPECT_EQ(game->questions[0].question, c.expected->colpoSeccoQuestions[0].question);
    } else {
      EXPECT_TRUE(game->questions.empty());
    }
  }
}

TEST(QuizController, StartUpTimelineWithNoEpisodeGoesStraightToTheEndPanel) {
  SmallWorld w;
  w.quiz->episodioList.clear();  // the bundled index filled the scene's empty list when it loaded
  w.settings().SetString("player_name", "Bachisia");
  eng::LogCapture log;
  struct Row {
    int frame;
    bool fade;
    float fadeAlpha;
    bool end;
    float endAlpha;
  };
  // Frames 128 and 129 sit either side of the end panel's appearance and so pin it to one frame.
  const Row rows[] = {
      {1, true, 1, false, 0},
      {kSequenceFrame - 1, true, 1, false, 0},
      {kSequenceFrame, true, 1, false, 0},                 // the fade-out starts
      {kSequenceFrame + 39, false, 0, false, 0},           // 0.6 s later it has ended
      {kFirstGameFrame - 1, false, 0, false, 0},
      {kFirstGameFrame, false, 0, true, 0},                // no game: the end panel at once
      {kFirstGameFrame + 64, false, 0, true, 1},
  };
  int frame = 0;
  for (const Row& r : rows) {
    // Rows hold absolute frames, so step just the difference: 1, then 63, then 1, then 39 up to
    // frame 104.
    w.Step(r.frame - frame);
    frame = r.frame;
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(w.Active("Canvas/Fade"), r.fade);
    EXPECT_NEAR(w.Alpha("Canvas/Fade"), r.fadeAlpha, 1e-6);
    EXPECT_EQ(w.Active("Canvas/End"), r.end);
    if (r.end) {
      EXPECT_NEAR(w.Alpha("Canvas/End"), r.endAlpha, 1e-6);
    }
    EXPECT_FALSE(w.Active("Canvas/Header"));
    EXPECT_FALSE(w.Active("Canvas/Pause"));
    EXPECT_FALSE(w.Active("Canvas/Game0"));
  }
  EXPECT_EQ(w.quiz->PlayerName(), "Bachisia");
  EXPECT_EQ(w.Get<eng::Label>("Canvas/Name")->Text(), "Bachisia");
}

TEST(QuizController, AnEmptyStoredNameIsShownEmptyAndNothingStoredShowsGiocatore) {
  // An optional holding "" has a value, so value_or keeps it empty; only the case with no stored
  // key falls back to "Giocatore".
  for (const std::optional<std::string>& stored : {std::optional<std::string>(""), std::optional<std::string>()}) {
    SmallWorld w;
    if (stored) w.settings().SetString("player_name", *stored);
    w.Step();
    EXPECT_EQ(w.Get<eng::Label>("Canvas/Name")->Text(), stored.value_or("Giocatore"));
  }
}

// The name field limits what is typed; a name stored by hand (or damaged) is
// held to the same limit when the episode scene reads it.
TEST(QuizController, AStoredNameIsCutToTheNameFieldsLimit) {
  // Thirty letters of two bytes are 60 bytes. The cut counts characters, so 24 of them, 48 bytes,
  // remain; cutting at 24 bytes would leave 12.
  std::string grave;
  for (int i = 0; i < 30; ++i) grave += "\xC3\xA8";  // "è", two bytes each
  struct Case {
    std::string stored, shown;
  };
  for (const Case& c : {Case{std::string(10 << 20, 'x'), std::string(24, 'x')},
                        Case{grave, grave.substr(0, 48)},
                        Case{std::string(24, 'y'), std::string(24, 'y')}}) {
    SmallWorld w;
    w.settings().SetString("player_name", c.stored);
    w.Step();
    EXPECT_EQ(w.quiz->PlayerName(), c.shown);
    EXPECT_EQ(w.Get<eng::Label>("Canvas/Name")->Text(), c.shown);
  }
  // The limit is the menu's own name field's.
  std::ifstream in(std::string(QS_CONTENT_DIR) + "/scenes/MainMenu.json");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t field = text.find("\"type\": \"InputField\"");
  ASSERT_NE(field, std::string::npos);
  const std::string limit =
      "\"characterLimit\": " + std::to_string(flow::StoredSettings::kPlayerNameMaxCharacters) + ",";
  // The trailing comma in limit keeps 24 from matching a longer number such as 240. If no
  // characterLimit follows the field, substr throws on npos and the test fails.
  EXPECT_EQ(text.substr(text.find("\"characterLimit\"", field), limit.size()), limit);
}

TEST(QuizController, MissingGameEntriesAreSkippedWithAWarning) {
  SmallWorld w(2);
  // Id 0 is what an unset setting asks for, so no fallback warning joins the single one expected
  // below.
  w.quiz->episodioList = {Episode(0, "Q")};
  // The empty slot moves Game0 to index 1 and Game1 to index 2. It still counts as a game, hence
  // QuizGameCount 3.
  w.quiz->quizGamePanels.insert(w.quiz->quizGamePanels.begin(), nullptr);
  eng::LogCapture log;
  w.Step(kFirstGameFrame);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[QuizController] Riferimento mancante: quizGamePanels[0]."});
  EXPECT_EQ(w.quiz->QuizGameCount(), 3);
  // Entry 1 is played first...
  EXPECT_TRUE(w.Active("Canvas/Game0"));
  EXPECT_FALSE(w.Active("Canvas/Game1"));
  EXPECT_TRUE(w.Active("Canvas/Header"));
  // ...and scored as game 1: the panel (which has no rows here) names that row.
  auto* game = w.Get<quiz::ColpoSeccoController>("Canvas/Game0");
  // No playing time, so the game ends soon after StartGame and the following 128 frames reach the
  // score panel.
  game->gametime = 0;
  game->StartGame();
  w.Step(64 * 2);
  EXPECT_FALSE(w.Active("Canvas/Game0"));
  EXPECT_TRUE(log.Contains("[PunteggioController] La riga 1 non ha il testo del punteggio (servono almeno 2 Letrino)."))
      << log.Warnings().back();
}

TEST(QuizController, SingleInstanceAndTheGameCountItGivesTheScorePanel) {
  SmallWorld w(2);
  EXPECT_EQ(QuizController::Instance(w.engine), w.quiz);
  EXPECT_EQ(quiz::QuizSequence::GameCount(w.engine), 2);

  // The whole object goes, not just the extra component, and the first controller stays registered
  // with its count of 2.
  eng::Object* second = w.scene->CreateRoot("Second");
  second->AddComponent<QuizController>();
  w.Step();
  EXPECT_EQ(w.scene->Find("Second"), nullptr);
  EXPECT_EQ(QuizController::Instance(w.engine), w.quiz);
  EXPECT_EQ(quiz::QuizSequence::GameCount(w.engine), 2);

  eng::Destroy(w.quiz->object());
  w.Step();
  EXPECT_EQ(QuizController::Instance(w.engine), nullptr);
  // No value, as opposed to 0: without a controller the count is unknown rather than zero.
  EXPECT_EQ(quiz::QuizSequence::GameCount(w.engine), std::nullopt);
}

TEST(QuizController, ExitsFadeOnScaledTimeAndASecondExitReplacesTheFirst) {
  // Each exit fades the fade panel in over 0.4 s (26 frames), then loads.
  {
    SmallWorld w;
    w.Step(200);
    w.quiz->ReturnToMainMenu();
    EXPECT_TRUE(w.Active("Canvas/Fade"));
    EXPECT_EQ(w.Alpha("Canvas/Fade"), 0);
    // 25 frames are 0.39 s, just short of 0.4; the 26th reaches 0.406 and the load is requested in
    // that frame.
    w.Step(25);
    EXPECT_TRUE(w.loadsRequested.empty());
    w.Step();
    EXPECT_EQ(w.loadsRequested, std::vector<std::string>{"MainMenu"});
  }
  {
    SmallWorld w;
    w.Step(200);
    w.quiz->CloseApp();
    w.Step(13);
    w.quiz->RestartGame();  // takes over: no quit
    // The new exit has its own full fade: 13 + 25 = 38 frames have passed since CloseApp, yet
    // nothing loads until the 26th after RestartGame.
    w.Step(25);
    EXPECT_TRUE(w.loadsRequested.empty());
    w.Step();
    EXPECT_EQ(w.loadsRequested, std::vector<std::string>{"Puntata"});
    w.Step(40);
    EXPECT_FALSE(w.engine.QuitRequested());
    EXPECT_EQ(w.loadsRequested.size(), 1u);
  }
  {
    // Paused: the exit stands still until time runs again; AbandonGame resumes it.
    SmallWorld w;
    w.Step(200);
    w.quiz->OpenPauseModal();
    w.quiz->RestartGame();
    w.Step(200);
    EXPECT_TRUE(w.loadsRequested.empty());
    EXPECT_EQ(w.Alpha("Canvas/Fade"), 0);
    // Sets the time scale back to 1 and replaces the waiting restart, so after a full fade of 26
    // frames MainMenu is requested and Puntata never is.
    w.quiz->AbandonGame();
    EXPECT_EQ(w.engine.time().timeScale, 1);
    w.Step(26);
    EXPECT_EQ(w.loadsRequested, std::vector<std::string>{"MainMenu"});
  }
}

TEST(QuizController, PauseModalFadesOnUnscaledTimeAndReopeningWhileClosingKeepsItOpen) {
  SmallWorld w;
  w.Step(200);
  w.quiz->OpenPauseModal();
  EXPECT_EQ(w.engine.time().timeScale, 0);
  EXPECT_TRUE(w.Active("Canvas/Pause"));
  w.Step(20);  // 0.3 s
  EXPECT_EQ(w.Alpha("Canvas/Pause"), 1);

  w.quiz->ClosePauseModal();
  // 19 frames are 0.297 s, one short of the 0.3-s fade. Time resumes and the panel goes off
  // together in the 20th.
  w.Step(19);
  EXPECT_EQ(w.engine.time().timeScale, 0);  // still paused while it fades
  EXPECT_TRUE(w.Active("Canvas/Pause"));
  w.Step();
  EXPECT_EQ(w.engine.time().timeScale, 1);
  EXPECT_FALSE(w.Active("Canvas/Pause"));

  // Reopened halfway through closing: the close never completes.
  w.quiz->OpenPauseModal();
  w.Step(20);
  w.quiz->ClosePauseModal();
  // Stops halfway through the 20-frame close. The 60 frames after reopening are three fades long,
  // so a close still pending would have shown up as a running clock or a hidden panel.
  w.Step(10);
  w.quiz->OpenPauseModal();
  w.Step(60);
  EXPECT_EQ(w.engine.time().timeScale, 0);
  EXPECT_TRUE(w.Active("Canvas/Pause"));
  EXPECT_EQ(w.Alpha("Canvas/Pause"), 1);
  // Closing again resumes once.
  w.quiz->ClosePauseModal();
  w.Step(20);
  EXPECT_EQ(w.engine.time().timeScale, 1);
  EXPECT_FALSE(w.Active("Canvas/Pause"));
}

}  // namespace
