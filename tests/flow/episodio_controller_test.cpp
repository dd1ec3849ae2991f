// The TV-episode controller in a small scene of its own: the scoreboard, the
// three quiz games, a studio root with its podiums, and the bundled episode
// "puntata_1". The timeline's signals are the controller's operations, so
// the tests call them as a timeline would.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas_group.h"
#include "flow/episodio_controller.h"
#include "quiz/colpo_secco_controller.h"
#include "quiz/punteggio_multigiocatore.h"
#include "tests/quiz/game_world.h"

namespace flowtest {
namespace {

using quiztest::Component;
using quiztest::json;
using quiztest::Node;
using quiztest::Stretch;

json Label(const std::string& name) { return Node(name, json::array({Stretch(), Component("Label")})); }

// A quiz game with only its countdown label: enough to see it run.
json Game(const std::string& name, const std::string& type) {
  // References in the scene file are full paths from a root, so this must agree with where
  // SceneFile puts the node: Game("ZE", ...) refers to "Canvas/ZE/Page/Timer", which exists
  // because the game becomes a child of the root Canvas.
  const std::string path = "Canvas/" + name;
  return Node(name,
              json::array({Stretch(), Component("CanvasGroup"),
                           Component(type, {{"gamePanel", path + "/Page"}, {"timerLabel", path + "/Page/Timer"}})}),
              json::array({Node("Page", json::array({Stretch()}), json::array({Label("Timer")}))}));
}

// RowFields refers to the labels Uno and Due by name, so a rename has to be made in both
// functions.
json Row(const std::string& name) {
  return Node(name, json::array({Stretch()}), json::array({Label("Uno"), Label("Due")}));
}

// The container is the row object itself; the scoreboard test reads its active state to see
// whether the row is shown.
json RowFields(const std::string& name) {
  const std::string path = "Canvas/Board/" + name;
  return {{"container", path}, {"valueConcorrente1", path + "/Uno"}, {"valueConcorrente2", path + "/Due"}};
}

// The episode is passed as JSON rather than as a string, so that a test can store either a
// resource name or null in the controller's field.
json SceneFile(bool withStudio, const json& episodio) {
  json board = Node("Board",
                    json::array({Stretch(), Component("PunteggioMultigiocatore",
                                                      {{"concorrente1Label", "Canvas/Board/Nome1"},
                                                       {"Concorrente2Label", "Canvas/Board/Nome2"},
                                                       {"colpoSeccoRow", RowFields("ZE")},
                                                       {"treIndiziRow", RowFields("DA")},
                                                       {"lineaGiustaRow", RowFields("DE")},
                                                       {"totaleConcorrente1", "Canvas/Board/Totale1"},
                                                       {"totaleConcorrente2", "Canvas/Board/Totale2"}})}),
                    json::array({Label("Nome1"), Label("Nome2"), Row("ZE"), Row("DA"), Row("DE"), Label("Totale1"),
                                 Label("Totale2")}));
  // This component goes on a root of its own, Regia, so hiding the objects under Canvas does not
  // deactivate the controller that has to show them again.
  json controller = Component("EpisodioController", {{"episodio", episodio},
                                                     {"mainPanel", "Canvas/Main"},
                                                     {"punteggioController", "Canvas/Board"},
                                                     {"colpoSeccoController", "Canvas/ZE"},
                                                     {"treIndiziController", "Canvas/DA"},
                                                     {"lineaGiustaController", "Canvas/DE"}});
  json children = json::array({Node("Main", json::array({Stretch(), Component("CanvasGroup")})), board,
                               Game("ZE", "ColpoSeccoController"), Game("DA", "TreIndiziController"),
                               Game("DE", "LineaGiustaController")});
  json roots = json::array({Node("Canvas", json::array({Component("Canvas")}), children),
                            Node("Regia", json::array({controller}))});
  // The studio's fields point into the separate root Podi, added below under the same condition:
  // the two roots have to be present or absent together for the label paths to resolve.
  if (withStudio)
    roots.push_back(Node("Studio", json::array({Component("TvStudioController",
                                                          {{"concorrenteUnoPodioLabel", "Podi/Nome1"},
                                                           {"concorrenteUnoPodioPunteggioLabel", "Podi/Punti1"},
                                                           {"concorrenteDuePodioLabel", "Podi/Nome2"},
                                                           {"concorrenteDuePodioPunteggioLabel", "Podi/Punti2"}})})));
  if (withStudio)
    roots.push_back(Node("Podi", json::array({Component("Canvas")}),
                         json::array({Label("Nome1"), Label("Punti1"), Label("Nome2"), Label("Punti2")})));
  json file = json::object();
  file["objects"] = roots;
  return file;
}

// The log is captured from before the scene loads: the minimal quiz games
// warn about the references they lack.
struct CapturedLog {
  eng::LogCapture log;
};

// Bases are constructed in the order they are listed, so the capture is running before GameWorld's
// constructor loads the scene. As a plain member of this class the log would start after that and
// miss the load's messages.
class EpisodeWorld : private CapturedLog, public quiztest::GameWorld {
 public:
  using CapturedLog::log;
  explicit EpisodeWorld(bool withStudio = true, const json& episodio = "puntata_1")
      : GameWorld("EpisodioTest", SceneFile(withStudio, episodio)) {
    // The scene owns the component; this pointer is good while the scene stays loaded and its
    // object exists.
    controller = Get<flow::EpisodioController>("Regia");
  }
  // Active flags in the fixed order scoreboard, ZE, DA, DE, so {false, false, true, false} means
  // that the DA game alone is showing. ActiveSelf reads the object's own flag.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (const char* o : {"Canvas/Board", "Canvas/ZE", "Canvas/DA", "Canvas/DE"}) out.push_back(Find(o)->ActiveSelf());
    return out;
  }
  // Runs an operation by its registered name, the way a timeline signal would, instead of calling
  // the C++ method; the tests thus cover the registration as well.
  bool Call(const std::string& op, eng::Arg arg = {}) { return eng::CallOperation(*controller, op, arg); }

  flow::EpisodioController* controller = nullptr;
};

using Shown = std::vector<bool>;

// One Step is enough for the controller's start-up, and the tests here take it before they send
// signals.
TEST(EpisodioController, StartUpWritesNamesZeroesScoresAndHidesEverything) {
  EpisodeWorld w;
  w.Step();
  EXPECT_EQ(w.Text("Canvas/Board/Nome1"), "Maria Giuanna Serra");
  EXPECT_EQ(w.Text("Canvas/Board/Nome2"), "Gavinu Ladu");
  EXPECT_EQ(w.Text("Podi/Nome1"), "Maria Giuanna Serra");
  // The episode stores totals that are not zero (4 and 3 after the first game, as the scoreboard
  // test shows), so this "0" is the start-up reset and not the episode's data.
  EXPECT_EQ(w.Text("Podi/Punti2"), "0");
  EXPECT_EQ(w.Shown(), (Shown{false, false, false, false}));
  EXPECT_FALSE(w.Find("Canvas/Main")->ActiveSelf());
  // The names above and this count are those of the bundled puntata_1; editing that episode means
  // editing these expectations too.
  EXPECT_EQ(w.Get<quiz::ColpoSeccoController>("Canvas/ZE")->questions.size(), 8u) << "the games hold the episode's items";
}

TEST(EpisodioController, EachSignalActsOnTheCurrentGame) {
  EpisodeWorld w;
  w.Step();
  // Game indices run 0 for ZE, 1 for DA and 2 for DE, so this signal and StartQuizGame with 1
  // start the same game.
  EXPECT_TRUE(w.Call("StartTreIndizi"));
  EXPECT_EQ(w.Shown(), (Shown{false, false, true, false}));
  EXPECT_EQ(w.Text("Canvas/DA/Page/Timer"), "03:00") << "the intro page is passed over: the countdown runs";
  w.StepSeconds(2);
  EXPECT_EQ(w.Text("Canvas/DA/Page/Timer"), "02:58");
  // Started again while running: deactivated, activated, started anew.
  EXPECT_TRUE(w.Call("StartQuizGame", 1));
  EXPECT_EQ(w.Text("Canvas/DA/Page/Timer"), "03:00");

  EXPECT_TRUE(w.Call("StartQuizGame", 5));
  EXPECT_EQ(w.Shown(), (Shown{false, false, false, false})) << "an index past the games only hides";
  // The index is stored as given, not clamped to the last game, and closing with no game at that
  // index has to go through without harm.
  EXPECT_EQ(w.controller->currentGiocoIndex, 5);
  EXPECT_TRUE(w.Call("CloseQuizGame"));
}

// Totals add up over the games played so far: 4 and 3 after the first, then 5 and 6 more make 9
// and 9, then 8 and 5 more make 17 and 14. Index 3 is past the last game, so no row shows and both
// totals are 0.
TEST(EpisodioController, ScoreboardAndPodiumsShowTheStoredTotalsUpToTheCurrentGame) {
  const struct {
    int index;
    Shown rows;
    int total1, total2;
  } cases[] = {
      {0, {true, false, false}, 4, 3},
      {1, {true, true, false}, 9, 9},
      {2, {true, true, true}, 17, 14},
      {3, {false, false, false}, 0, 0},
  };
  for (const auto& c : cases) {
    // A new world for each case keeps rows and podium texts written for one index from satisfying
    // the next.
    EpisodeWorld w;
    w.Step();
    // The index is set directly and no game is started: the scoreboard depends on the index, not
    // on a game having run.
    w.controller->currentGiocoIndex = c.index;
    w.Call("ShowPunteggio");
    EXPECT_EQ(w.Shown(), (Shown{true, false, false, false}));
    Shown rows;
    for (const char* r : {"Canvas/Board/ZE", "Canvas/Board/DA", "Canvas/Board/DE"}) rows.push_back(w.Find(r)->ActiveSelf());
    EXPECT_EQ(rows, c.rows) << "index " << c.index;
    EXPECT_EQ(w.Text("Podi/Punti1"), std::to_string(c.total1)) << "index " << c.index;
    EXPECT_EQ(w.Text("Podi/Punti2"), std::to_string(c.total2)) << "index " << c.index;
  }
}

TEST(EpisodioController, UpdateCurrentGameIndexHasNoUpperBound) {
  EpisodeWorld w;
  w.Step();
  w.Call("StartColpoSecco");
  // Starting ColpoSecco sets index 0, so three moves give 3, one past the last game, where nothing
  // is left to show.
  for (int i = 0; i < 3; ++i) w.Call("UpdateCurrentGameIndex");
  EXPECT_EQ(w.controller->currentGiocoIndex, 3);
  EXPECT_EQ(w.Shown(), (Shown{false, false, false, false}));
}

// A signal or the console may set any index; moving on from the largest one
// holds it there rather than wrapping round to a game.
TEST(EpisodioController, UpdateCurrentGameIndexHoldsAtTheLargestIndex) {
  EpisodeWorld w;
  w.Step();
  // Adding one to this value would overflow a signed int, which is undefined behaviour; the two
  // moves below must leave it unchanged.
  EXPECT_TRUE(w.Call("StartQuizGame", std::numeric_limits<int>::max()));
  for (int i = 0; i < 2; ++i) w.Call("UpdateCurrentGameIndex");
  EXPECT_EQ(w.controller->currentGiocoIndex, std::numeric_limits<int>::max());
  // Called without an argument. If that were taken as index 0, ZE would appear and the next check
  // would fail.
  w.Call("StartQuizGame");
  EXPECT_EQ(w.Shown(), (Shown{false, false, false, false}));
}

TEST(EpisodioController, CloseQuizGameEndsTheRunWithoutItsClosing) {
  EpisodeWorld w;
  w.Step();
  w.Call("StartLineaGiusta");
  w.StepSeconds(3);
  w.Call("CloseQuizGame");
  // Checked with no Step in between: closing takes effect within the call, setting the timer to
  // zero and hiding the game at once.
  EXPECT_EQ(w.Text("Canvas/DE/Page/Timer"), "00:00");
  EXPECT_EQ(w.Shown(), (Shown{false, false, false, false}));
}

TEST(EpisodioController, ACompletedGameStartedAgainPlaysVisibly) {
  EpisodeWorld w;
  w.Step();
  w.Call("StartColpoSecco");
  // Ending the round early lets the game run its own closing, which the two seconds below leave
  // time to finish.
  w.Get<quiz::ColpoSeccoController>("Canvas/ZE")->EndRoundEarly(true);
  w.StepSeconds(2);
  ASSERT_FALSE(w.Find("Canvas/ZE")->ActiveSelf()) << "the game closed itself";
  w.Call("StartColpoSecco");
  // The active flag alone would not reveal a game left transparent by its closing, so the alpha is
  // checked, straight after the restart.
  EXPECT_EQ(w.Get<eng::CanvasGroup>("Canvas/ZE")->alpha, 1.0f);
}

TEST(EpisodioController, WithoutStudioOrEpisodeTheSceneIsStillHiddenAndZeroed) {
  // A null episode and no studio at once: start-up must report both and still go on to hide and
  // zero the scene.
  EpisodeWorld w(false, nullptr);
  w.Step();
  const eng::LogCapture& log = w.log;
  EXPECT_EQ(log.Messages(eng::LogLevel::Error), (std::vector<std::string>{"nessun episodio da poter caricare"}));
  for (const eng::LogEntry& e : log.Entries())
    EXPECT_TRUE(e.level != eng::LogLevel::Error || e.context.empty()) << "logged without a context object";
  EXPECT_TRUE(log.Contains("[EpisodioController] Nessun TvStudioController trovato: i podi non verranno aggiornati."));
  EXPECT_EQ(w.Shown(), (Shown{false, false, false, false}));
  EXPECT_EQ(w.Text("Canvas/Board/Totale1"), "0");
  // Without an episode there are no stored totals to read, yet the scoreboard must still open.
  w.Call("ShowPunteggio");
  EXPECT_EQ(w.Shown(), (Shown{true, false, false, false}));
}

TEST(EpisodioController, ASecondControllerRemovesItsOwnObject) {
  EpisodeWorld w;
  // Added before the first Step, so both controllers start up in that same step; the one from the
  // scene file keeps the instance and the newcomer's whole object is gone afterwards.
  eng::Object* second = w.scene->CreateRoot("Seconda");
  second->AddComponent<flow::EpisodioController>();
  w.Step();
  EXPECT_EQ(flow::EpisodioController::Instance(w.engine), w.controller);
  EXPECT_EQ(w.scene->Find("Seconda"), nullptr);
}

}  // namespace
}  // namespace flowtest
