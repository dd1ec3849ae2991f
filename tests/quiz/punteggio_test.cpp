// The single-player score panel and the two-contestant scoreboard, read
// from scene files: rows, total, time bar and timed close after a middle and
// the last game, the sequence's game count through its seam, and the
// scoreboard's totals.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "quiz/punteggio_controller.h"
#include "quiz/punteggio_multigiocatore.h"
#include "quiz/quiz_sequence.h"
#include "tests/quiz/game_world.h"

namespace quiztest {
namespace {

// Builds small scenes as JSON, loads them into a world and calls the panel's or the board's
// methods directly, then steps frames and reads back texts, alpha, fill and active flags. Where a
// test needs a sequence length, it sets the count on the engine before opening the panel, since
// the bar is checked right after opening. Timed checks step game time in amounts that add up to
// punteggioTime and the fades around it. The builders and the checks spell the same node paths, so
// a renamed node must change in both.
const std::string kPanel = "Canvas/Punteggio";

json LabelNode(const std::string& name) { return Node(name, json::array({Stretch(), Component("Label")})); }

// A score row: a name label and a score label, the score one inactive to
// show that inactive labels count.
json ScoreRow(int i) {
  json score = LabelNode("Score");
  score["active"] = false;
  // The order of the children matters: the score goes into a row's second label, so Name has to
  // come before Score.
  return Node("Row" + std::to_string(i), json::array({Stretch()}), json::array({LabelNode("Name"), score}));
}

//   Canvas/Punteggio   CanvasGroup, PunteggioController
//     Rows/Row<i>/{Name, Score}, Bar (filled Image), Totale, Player
//   Canvas/Fine        the end screen's total
json PanelScene(json rows, json fields = json::object()) {
  // Canvas/Fine lies outside the panel's own node, so it is not under the object that the panel
  // deactivates when it closes.
  json panel = Component("PunteggioController", {{"quizGameScoreRoot", kPanel + "/Rows"},
                                                 {"timeSlider", kPanel + "/Bar"},
                                                 {"punteggioTotale", kPanel + "/Totale"},
                                                 {"playerNameLabel", kPanel + "/Player"},
                                                 {"punteggioTotaleSchermataFineGioco", "Canvas/Fine"}});
  // Keys in fields overwrite or extend the ones above, so a test can pass just {"punteggioTime",
  // 4} and keep the label paths.
  panel.update(fields);
  json children = json::array({Node("Rows", json::array({Stretch()}), std::move(rows)),
                               Node("Bar", json::array({Stretch(), Component("Image", {{"imageType", 1}})})),
                               LabelNode("Totale"), LabelNode("Player")});
  json file = json::object();
  // json::array is spelled out because plain braces around a single json value may yield that
  // value itself instead of a one-element list.
  file["objects"] = json::array({Node(
      "Canvas", json::array({Component("Canvas")}),
      json::array({Node("Punteggio", json::array({Stretch(), Component("CanvasGroup"), panel}), children),
                   LabelNode("Fine")}))});
  return file;
}

json ThreeRows() { return json::array({ScoreRow(0), ScoreRow(1), ScoreRow(2)}); }

class PanelWorld : public GameWorld {
 public:
  explicit PanelWorld(json rows = ThreeRows(), json fields = json::object())
      : GameWorld("PunteggioTest", PanelScene(std::move(rows), std::move(fields))) {
    panel = Get<quiz::PunteggioController>(kPanel);
  }

  // What the sequence does after game `index`.
  void Open(int index) {
    // The panel deactivates its own object at the end of the closing fade, so a reopening has to
    // switch it on before OpenPanel.
    Find(kPanel)->SetActive(true);
    panel->OpenPanel(index);
  }
  float Alpha() const { return Get<eng::CanvasGroup>(kPanel)->alpha; }
  float Fill() const { return Get<eng::Image>(kPanel + "/Bar")->fillAmount; }
  std::vector<bool> RowsShown() const {
    std::vector<bool> shown;
    // Reads Row0 to Row2 whatever the scene holds, so it belongs with scenes built from ThreeRows.
    for (int i = 0; i < 3; ++i) shown.push_back(Shown(kPanel + "/Rows/Row" + std::to_string(i)));
    return shown;
  }

  // A plain pointer into the loaded scene; it must not be used once a test has destroyed the
  // panel's object.
  quiz::PunteggioController* panel = nullptr;
};

// The lambda copies games, because the engine calls it later, after this function has returned. A
// test that wants no sequence simply doesn't call this.
void SequenceOf(eng::Engine& engine, int games) {
  quiz::QuizSequence::SetGameCountSource(engine, [games]() -> std::optional<int> { return games; });
}

// With punteggioTime 4 the checks fall at 0 s (transparent), 0.5 s (opaque), 2 s (bar part way),
// two frames before 4 s (still opaque), then about 0.25 s and 0.75 s into closing. The last game
// is the one where index + 1 equals the count: 2 of 3, or 0 of 1.
TEST(PunteggioPanel, MiddleGameRunsTheBarAndTheLastLeavesItEmpty) {
  const struct {
    int index;
    std::optional<int> sequenceGames;
    bool barRuns;
  } cases[] = {
      {0, 3, true},
      {1, 3, true},
      {2, 3, false},
      {2, std::nullopt, true},  // no sequence: never the last game
      {0, 1, false},
  };
  for (const auto& c : cases) {
    PanelWorld w(ThreeRows(), {{"punteggioTime", 4}});
    if (c.sequenceGames) SequenceOf(w.engine, *c.sequenceGames);
    w.Open(c.index);
    // No frame has run yet, so OpenPanel itself must have set the alpha, the bar and the rows.
    EXPECT_EQ(w.Alpha(), 0);
    EXPECT_EQ(w.Fill(), c.barRuns ? 1 : 0) << "game " << c.index;
    std::vector<bool> rows{true, c.index >= 1, c.index >= 2};
    EXPECT_EQ(w.RowsShown(), rows) << "the rows of the games played so far";

    w.StepSeconds(0.5);
    EXPECT_EQ(w.Alpha(), 1);
    w.StepSeconds(1.5);
    if (c.barRuns) {
      EXPECT_GT(w.Fill(), 0.f);
      EXPECT_LT(w.Fill(), 1.f);
    } else {
      EXPECT_EQ(w.Fill(), 0) << "the bar stays empty after the last game";
    }
    // 0.5 + 1.5 + 2 s less two frames leaves the clock just short of 4 s; the next 0.25 s carries
    // it over the limit and into the fade.
    w.StepSeconds(2 - 2.0 / kFramesPerSecond);
    EXPECT_EQ(w.Alpha(), 1) << "still open just before punteggioTime";
    w.StepSeconds(0.25);
    EXPECT_LT(w.Alpha(), 1) << "closing from punteggioTime on";
    EXPECT_TRUE(w.panel->IsActive());
    w.StepSeconds(0.5);
    EXPECT_FALSE(w.panel->IsActive()) << "deactivated by the end of the fade";
    EXPECT_EQ(w.Alpha(), 0);
  }
}

// The panel runs on game time: a pause holds its fade-in, its bar and its
// timed close where they are, and they go on from there.
TEST(PunteggioPanel, PauseHoldsTheFadesTheBarAndTheTimedClose) {
  // Game time adds up as 0.25 + 1.75 + 2 + 0.25 + 0.5 s. Each 10 s pause is longer than the whole
  // 4 s opening, so a timer that ignored timeScale would have closed the panel during the first
  // one.
  PanelWorld w(ThreeRows(), {{"punteggioTime", 4}});
  SequenceOf(w.engine, 3);
  w.Open(0);
  w.StepSeconds(0.25);
  const float fadingIn = w.Alpha();
  // The held value must lie strictly between the ends; at 0 or 1 the comparison after the pause
  // would pass even for a fade that kept running.
  ASSERT_GT(fadingIn, 0.f);
  ASSERT_LT(fadingIn, 1.f);
  w.engine.time().timeScale = 0;
  w.StepSeconds(10);
  EXPECT_EQ(w.Alpha(), fadingIn) << "the fade-in waits";
  w.engine.time().timeScale = 1;
  w.StepSeconds(1.75);
  const float bar = w.Fill();
  ASSERT_GT(bar, 0.f);
  ASSERT_LT(bar, 1.f);
  w.engine.time().timeScale = 0;
  w.StepSeconds(10);
  EXPECT_EQ(w.Fill(), bar) << "the bar waits";
  EXPECT_EQ(w.Alpha(), 1);
  w.engine.time().timeScale = 1;
  w.StepSeconds(2);  // 4 s of game time since opening
  w.StepSeconds(0.25);
  const float fadingOut = w.Alpha();
  ASSERT_LT(fadingOut, 1.f) << "the timed close came after 4 s of game time, not of wall time";
  ASSERT_GT(fadingOut, 0.f);
  w.engine.time().timeScale = 0;
  w.StepSeconds(10);
  EXPECT_EQ(w.Alpha(), fadingOut) << "the fade-out waits";
  EXPECT_TRUE(w.panel->IsActive());
  w.engine.time().timeScale = 1;
  w.StepSeconds(0.5);
  EXPECT_FALSE(w.panel->IsActive());
}

// The first opening ends with alpha 0 and its bar used, so the second has to refill the bar at
// once, before any step. It must also restart the timer: 1.75 s covers the 1 s of display and the
// fade.
TEST(PunteggioPanel, ReopeningStartsAgainFromTransparentWithAFullBar) {
  PanelWorld w(ThreeRows(), {{"punteggioTime", 1}});
  SequenceOf(w.engine, 3);
  w.Open(0);
  w.StepSeconds(2);
  ASSERT_FALSE(w.panel->IsActive());
  w.Open(1);
  EXPECT_EQ(w.Alpha(), 0);
  EXPECT_EQ(w.Fill(), 1);
  EXPECT_EQ(w.RowsShown(), (std::vector<bool>{true, true, false}));
  w.StepSeconds(1.75);
  EXPECT_FALSE(w.panel->IsActive());
}

// One UpdateScore call writes the row's label, adds to the total and refreshes both total labels:
// 3 + 0 + 6 gives 9. A score of zero is written as "0", not left blank.
TEST(PunteggioPanel, ScoresFillTheRowsAndTheTotals) {
  PanelWorld w;
  const int scores[] = {3, 0, 6};
  for (int i = 0; i < 3; ++i) w.panel->UpdateScore(i, scores[i]);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(w.Text(kPanel + "/Rows/Row" + std::to_string(i) + "/Score"), std::to_string(scores[i]));
  EXPECT_EQ(w.Text(kPanel + "/Rows/Row0/Name"), "") << "only the second label of a row is written";
  EXPECT_EQ(w.panel->PunteggioTotale(), 9);
  EXPECT_EQ(w.Text(kPanel + "/Totale"), "9");
  EXPECT_EQ(w.Text("Canvas/Fine"), "punteggio finale: 9");
}

// Totals fed by the console or a data file hold at the int range instead of
// wrapping round to the other sign.
TEST(PunteggioPanel, TheTotalHoldsAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const struct {
    std::vector<int> adds;
    int total;
  } cases[] = {
      {{kMax, kMax}, kMax},
      {{kMin, -1}, kMin},
      {{kMax, 1, -1}, kMax - 1},
  };
  for (const auto& c : cases) {
    PanelWorld w;
    // The limit applies at each addition and the excess is dropped: kMax + 1 stays at kMax, and
    // the following -1 then gives kMax - 1.
    for (int v : c.adds) w.panel->UpdatePunteggioTotale(v);
    EXPECT_EQ(w.panel->PunteggioTotale(), c.total);
    EXPECT_EQ(w.Text(kPanel + "/Totale"), std::to_string(c.total));
  }
}

// Row0 exists but has a single label, while 5 and -1 name no row at all. The text of the warning
// is the same for all three; just the context differs, being the row's name or empty. The 4 points
// reach the totals either way.
TEST(PunteggioPanel, RowWithoutScoreLabelWarnsAndStillCounts) {
  const struct {
    int index;
    const char* context;
  } cases[] = {{0, "Row0"}, {5, ""}, {-1, ""}};
  for (const auto& c : cases) {
    // Created before the world, so warnings logged while the scene loads would be counted too and
    // break the check for exactly one.
    eng::LogCapture log;
    json rows = json::array({Node("Row0", json::array({Stretch(), Component("Label")}))});
    PanelWorld w(rows);
    w.panel->UpdateScore(c.index, 4);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "[PunteggioController] La riga " + std::to_string(c.index) +
                                     " non ha il testo del punteggio (servono almeno 2 Letrino).");
    EXPECT_EQ(log.Entries().back().context, c.context);
    EXPECT_EQ(w.panel->PunteggioTotale(), 4);
    EXPECT_EQ(w.Text("Canvas/Fine"), "punteggio finale: 4");
  }
}

// Canvas() stays null until the panel first needs its group, so ClosePanel must look it up itself
// when OpenPanel hasn't run.
TEST(PunteggioPanel, CloseBeforeOpenFindsItsCanvasGroup) {
  PanelWorld w;
  EXPECT_EQ(w.panel->Canvas(), nullptr);
  w.panel->ClosePanel();
  EXPECT_EQ(w.panel->Canvas(), w.Get<eng::CanvasGroup>(kPanel));
  w.StepSeconds(0.25);
  EXPECT_LT(w.Alpha(), 1);
  w.StepSeconds(0.3);
  EXPECT_FALSE(w.panel->IsActive());
}

// At 0.125 s the fade-in is still under way, since the pause test finds it unfinished at 0.25 s.
// Closing therefore has to replace a running fade rather than start beside it.
TEST(PunteggioPanel, ShortTimeCannotMakeTwoFadesFight) {
  for (bool last : {false, true}) {
    PanelWorld w(ThreeRows(), {{"punteggioTime", 0.125}});
    SequenceOf(w.engine, last ? 1 : 3);
    w.Open(0);
    std::vector<float> alphas;
    // The frame limit ends the loop after one second even if the panel never closes, so a failure
    // shows up in the check below instead of hanging.
    for (int f = 0; f < kFramesPerSecond && w.panel->IsActive(); ++f) {
      w.Step();
      alphas.push_back(w.Alpha());
    }
    EXPECT_FALSE(w.panel->IsActive()) << "closed within a second";
    // max_element gives the first highest value; from there on the alpha may stay level or fall,
    // but not rise.
    const size_t peak = std::max_element(alphas.begin(), alphas.end()) - alphas.begin();
    for (size_t i = peak + 1; i < alphas.size(); ++i)
      EXPECT_LE(alphas[i], alphas[i - 1]) << "the fade in, once replaced, never pushes the alpha back up";
    EXPECT_EQ(alphas.back(), 0);
  }
}

// The panel is closed at 1 s and reopened at 1.25 s, in mid-fade. The first opening's own timer
// would have run out at 2 s, so the check at 2.25 s covers both the old fade and the old timer.
// The new opening ends after its own 2 s plus the fade.
TEST(PunteggioPanel, OpeningDuringTheClosingFadeStopsIt) {
  PanelWorld w(ThreeRows(), {{"punteggioTime", 2}});
  SequenceOf(w.engine, 3);
  w.Open(0);
  w.StepSeconds(1);
  w.panel->ClosePanel();
  w.StepSeconds(0.25);
  w.Open(1);
  w.StepSeconds(1);
  EXPECT_TRUE(w.panel->IsActive()) << "the old fade's end must not close the new opening";
  EXPECT_EQ(w.Alpha(), 1);
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.panel->IsActive()) << "the new opening closes on its own time";
}

TEST(PunteggioPanel, SecondPanelRemovesItselfAndTheFirstStaysRegistered) {
  PanelWorld w;
  EXPECT_EQ(quiz::PunteggioController::Instance(w.engine), w.panel);
  eng::Object* second = w.scene->CreateRoot("Secondo");
  second->AddComponent<quiz::PunteggioController>();
  // The second component marks its object destroyed while it is being added, but the object leaves
  // the scene with the next step, hence the Step before Find.
  EXPECT_TRUE(second->IsDestroyed());
  w.Step();
  EXPECT_EQ(w.scene->Find("Secondo"), nullptr);
  EXPECT_EQ(quiz::PunteggioController::Instance(w.engine), w.panel);
  // Destroying the registered panel must also clear the registration, or Instance would go on
  // returning a pointer to a destroyed component.
  eng::Destroy(w.Find(kPanel));
  w.Step();
  EXPECT_EQ(quiz::PunteggioController::Instance(w.engine), nullptr);
}

// The scoreboard ------------------------------------------------------------

const char* const kRowNames[] = {"ColpoSecco", "TreIndizi", "LineaGiusta"};

json BoardRow(const std::string& name) {
  return Node(name, json::array({Stretch()}), json::array({LabelNode("Uno"), LabelNode("Due")}));
}

// A non-null rowOverride replaces the whole treIndiziRow record rather than merging into it, so
// labels it leaves out are not set for that row.
json BoardScene(json rowOverride = json()) {
  json board = Component("PunteggioMultigiocatore", {{"concorrente1Label", "Board/Nome1"},
                                                     {"Concorrente2Label", "Board/Nome2"},
                                                     {"totaleConcorrente1", "Board/Totale1"},
                                                     {"totaleConcorrente2", "Board/Totale2"}});
  // Kept in the same order as kRowNames: index i pairs a field with its node, so fields[1] gets
  // the paths under Board/TreIndizi.
  const char* const fields[] = {"colpoSeccoRow", "treIndiziRow", "lineaGiustaRow"};
  json children = json::array({LabelNode("Nome1"), LabelNode("Nome2"), LabelNode("Totale1"), LabelNode("Totale2")});
  for (int i = 0; i < 3; ++i) {
    const std::string path = std::string("Board/") + kRowNames[i];
    board[fields[i]] = {
        {"container", path}, {"valueConcorrente1", path + "/Uno"}, {"valueConcorrente2", path + "/Due"}};
    children.push_back(BoardRow(kRowNames[i]));
  }
  if (!rowOverride.is_null()) board["treIndiziRow"] = rowOverride;
  json file = json::object();
  file["objects"] = json::array({Node("Board", json::array({board}), children)});
  return file;
}

class BoardWorld : public GameWorld {
 public:
  BoardWorld() : GameWorld("TabelloneTest", BoardScene()) { board = Get<quiz::PunteggioMultigiocatore>("Board"); }
  std::vector<bool> RowsShown() const {
    std::vector<bool> shown;
    for (const char* row : kRowNames) shown.push_back(Shown(std::string("Board/") + row));
    return shown;
  }
  // row indexes kRowNames, 0 to 2; any contestant other than 1 reads the second label.
  std::string Value(int row, int contestant) const {
    return Text(std::string("Board/") + kRowNames[row] + (contestant == 1 ? "/Uno" : "/Due"));
  }
  std::vector<std::string> Totals() const { return {Text("Board/Totale1"), Text("Board/Totale2")}; }

  quiz::PunteggioMultigiocatore* board = nullptr;
};

// Two rows are set first so that the reset has something to undo. The third was never set and must
// read "0" as well, so the reset writes every row's labels.
TEST(PunteggioMultigiocatore, RowsStartHiddenAndResetZeroesThem) {
  BoardWorld w;
  EXPECT_EQ(w.RowsShown(), (std::vector<bool>{false, false, false})) << "hidden on creation";
  w.board->SetColpoSeccoScore(4, 2);
  w.board->SetLineaGiustaScore(1, 7);
  w.board->ResetPunteggio();
  EXPECT_EQ(w.RowsShown(), (std::vector<bool>{false, false, false}));
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(w.Value(row, 1), "0");
    EXPECT_EQ(w.Value(row, 2), "0");
  }
  EXPECT_EQ(w.Totals(), (std::vector<std::string>{"0", "0"}));
  EXPECT_EQ(w.board->TotaleConcorrente1(), 0);
  EXPECT_EQ(w.board->TotaleConcorrente2(), 0);
}

TEST(PunteggioMultigiocatore, SettingARowShowsItAndReplacesItsScores) {
  BoardWorld w;
  w.board->ResetPunteggio();
  w.board->SetTreIndiziScore(5, 3);
  EXPECT_EQ(w.RowsShown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(w.Value(1, 1), "5");
  EXPECT_EQ(w.Value(1, 2), "3");
  EXPECT_EQ(w.Totals(), (std::vector<std::string>{"5", "3"}));
  // The second call replaces the first: 1 + 5 = 6 and 1 + 3 = 4. Adding each call to the totals
  // would give 8 and 8.
  w.board->SetColpoSeccoScore(2, 4);
  w.board->SetColpoSeccoScore(1, 1);
  EXPECT_EQ(w.Value(0, 1), "1");
  EXPECT_EQ(w.Value(0, 2), "1");
  EXPECT_EQ(w.Totals(), (std::vector<std::string>{"6", "4"})) << "recomputed, never accumulated";
}

// Keeps its own table of scores beside the board and compares the sums after every step. The fixed
// seed makes a failing step repeatable, and negative scores are among the draws.
TEST(PunteggioMultigiocatore, TotalsAlwaysEqualTheSumsOfTheRows) {
  BoardWorld w;
  eng::Random::Seed(21);
  int scores[3][2] = {};
  for (int step = 0; step < 60; ++step) {
    // Relies on the upper bound being excluded: a row of 3 would index past the end of scores.
    const int row = eng::Random::Range(0, 3);
    const int a = eng::Random::Range(-3, 10), b = eng::Random::Range(-3, 10);
    // Resets at steps 16, 33 and 50, in place of setting a score.
    if (step % 17 == 16) {
      w.board->ResetPunteggio();
      for (auto& r : scores) r[0] = r[1] = 0;
    } else if (row == 0) {
      w.board->SetColpoSeccoScore(a, b);
    } else if (row == 1) {
      w.board->SetTreIndiziScore(a, b);
    } else {
      w.board->SetLineaGiustaScore(a, b);
    }
    // On a reset step the drawn values never reached the board, so storing them would put the
    // table out of step with it.
    if (step % 17 != 16) scores[row][0] = a, scores[row][1] = b;
    const int sum1 = scores[0][0] + scores[1][0] + scores[2][0];
    const int sum2 = scores[0][1] + scores[1][1] + scores[2][1];
    ASSERT_EQ(w.board->TotaleConcorrente1(), sum1) << "step " << step;
    ASSERT_EQ(w.board->TotaleConcorrente2(), sum2) << "step " << step;
    ASSERT_EQ(w.Totals(), (std::vector<std::string>{std::to_string(sum1), std::to_string(sum2)}));
  }
}

TEST(PunteggioMultigiocatore, TotalsOfHugeRowsHoldAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  BoardWorld w;
  w.board->SetColpoSeccoScore(kMax, kMin);
  w.board->SetTreIndiziScore(kMax, kMin);
  // The expected totals are the exact sums limited once at the end: 2 * kMax - 5 still gives kMax.
  // Limiting after each row in this order would give kMax - 5 and kMin + 3, unlike the score
  // panel's running total, which is limited at each addition.
  w.board->SetLineaGiustaScore(-5, 3);
  EXPECT_EQ(w.board->TotaleConcorrente1(), kMax);
  EXPECT_EQ(w.board->TotaleConcorrente2(), kMin);
  EXPECT_EQ(w.Totals(), (std::vector<std::string>{std::to_string(kMax), std::to_string(kMin)}));
}

// A record with a key the row doesn't know must stop the load and name that key, while one with
// just a container must load and work. Each half has its own engine, so the refused load leaves
// nothing behind for the second.
TEST(PunteggioMultigiocatore, RowRecordsFromSceneFiles) {
  {
    eng::Engine engine;
    json file = BoardScene({{"container", "Board/TreIndizi"}, {"scoreConcorrente1", 3}});
    try {
      engine.scenes().LoadSceneFromText("Tabellone", file.dump(), "tabellone.json");
      ADD_FAILURE() << "a run-time score is not a scene field";
    } catch (const eng::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("unknown field 'scoreConcorrente1'"), std::string::npos) << e.what();
    }
  }
  eng::Engine engine;
  json file = BoardScene({{"container", "Board/TreIndizi"}});
  engine.scenes().LoadSceneFromText("Tabellone", file.dump(), "tabellone.json");
  auto* board = engine.scenes().Active()->Find("Board")->GetComponent<quiz::PunteggioMultigiocatore>();
  board->SetTreIndiziScore(2, 1);
  EXPECT_EQ(board->TotaleConcorrente1(), 2) << "a row without value labels still counts";
  // The rows start hidden, so setting the score must have activated the container, even with no
  // labels to write to.
  EXPECT_TRUE(engine.scenes().Active()->Find("Board/TreIndizi")->ActiveSelf());
}

}  // namespace
}  // namespace quiztest
