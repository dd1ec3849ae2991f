// The demo scenes as shipped: each game played to its end through the
// scene's own bindings, then the score panel showing the game's score.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "quiz/linea_giusta_controller.h"
#include "quiz/punteggio_controller.h"
#include "quiz/tre_indizi_controller.h"
#include "tests/quiz/game_world.h"

namespace quiztest {
namespace {

// A file that can't be opened fails the check by name, and parsing the empty text then throws,
// which ends the test.
json DemoScene(const std::string& name) {
  std::ifstream in(std::string(QS_CONTENT_DIR) + "/scenes/" + name + ".json");
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Plays until the score panel has opened and shown its bar for a moment.
void ExpectPanelShows(GameWorld& w, int score) {
  auto* panel = w.Get<quiz::PunteggioController>("Canvas/Punteggio");
  // Waits at most 5 * 64 = 320 frames and stops at the first one with the panel open.
  for (int f = 0; f < 5 * kFramesPerSecond && !panel->IsActive(); ++f) w.Step();
  // An ASSERT leaves just this helper; the calling test goes on.
  ASSERT_TRUE(panel->IsActive()) << "the panel opens once the game has closed";
  w.StepSeconds(1);
  // One game has been played, so its row and the total show the same number.
  EXPECT_EQ(w.Text("Canvas/Punteggio/Panel/Rows/Row0/Score"), std::to_string(score));
  EXPECT_EQ(w.Text("Canvas/Punteggio/Panel/Totale/Value"), std::to_string(score));
}

TEST(DemoScenes, TreIndiziPlaysToTheScorePanel) {
  eng::LogCapture log;
  GameWorld w("TreIndiziDemo", DemoScene("TreIndiziDemo"));
  auto* game = w.Get<quiz::TreIndiziController>("Canvas/TreIndizi");
  ASSERT_GE(game->entries.size(), 5u);
  // Two or more variants per entry mean that back(), used below, is not simply the first one.
  for (const auto& e : game->entries) EXPECT_GE(e.acceptedAnswers.size(), 2u) << e.clue1;
  w.StepSeconds(3.25);  // the intro music
  w.Click("Canvas/TreIndizi/Intro/Panel/StartButton");
  const std::string clue1 = "Canvas/TreIndizi/Game/Clues/Clue1/Text";
  for (size_t item = 0; item < game->entries.size(); ++item) {
    // The entry is looked up by the clue on screen, so the play-through works in any order,
    // provided no two entries share a first clue.
    const std::string shown = w.Text(clue1);
    const quiz::TreIndiziEntry* entry = nullptr;
    for (const auto& e : game->entries)
      if (e.clue1 == shown) entry = &e;
    ASSERT_NE(entry, nullptr) << shown;
    w.Submit(" " + entry->acceptedAnswers.back() + " ");  // any variant, in any spacing
    w.StepSeconds(1.5);
  }
  // Each item is solved on its first clue and earns 3 points, so five items give 15.
  EXPECT_EQ(game->currentScore, 3 * static_cast<int>(game->entries.size()));
  ExpectPanelShows(w, game->currentScore);
  // Warnings that begin with "[Audio]" are let through; rfind with position 0 tests for a prefix.
  for (const std::string& warning : log.Warnings())
    EXPECT_EQ(warning.rfind("[Audio]", 0), 0u) << "the scene is complete: " << warning;
}

TEST(DemoScenes, LineaGiustaPlaysToTheScorePanel) {
  eng::LogCapture log;
  GameWorld w("LineaGiustaDemo", DemoScene("LineaGiustaDemo"));
  auto* game = w.Get<quiz::LineaGiustaController>("Canvas/LineaGiusta");
  ASSERT_GE(game->entries.size(), 4u);
  for (const auto& e : game->entries) EXPECT_EQ(e.correctOrder.size(), 4u) << e.prompt;
  w.StepSeconds(3.25);
  w.Click("Canvas/LineaGiusta/Intro/Panel/StartButton");
  const std::string rows = "Canvas/LineaGiusta/Game/Rows/Row";
  for (size_t item = 0; item < game->entries.size(); ++item) {
    const std::string prompt = w.Text("Canvas/LineaGiusta/Game/Prompt");
    std::vector<std::string> right;
    for (const auto& e : game->entries)
      if (e.prompt == prompt) right = e.correctOrder;
    ASSERT_EQ(right.size(), 4u) << prompt;
    // Works from the top down: the text for row i is found at or below i and lifted with Up, so
    // rows already placed are not disturbed. From C, A, B, D one click lifts A and one lifts B.
    for (int i = 0; i < 4; ++i) {
      int from = i;
      while (w.Text(rows + std::to_string(from) + "/Label") != right[i]) ++from;
      for (; from > i; --from) w.Click(rows + std::to_string(from) + "/Up");
    }
    w.Click("Canvas/LineaGiusta/Game/Confirm");
    w.StepSeconds(2);
  }
  // Four right rows at one point each and the bonus of 2 make 6 per item.
  EXPECT_EQ(game->currentScore, 6 * static_cast<int>(game->entries.size()));
  ExpectPanelShows(w, game->currentScore);
  for (const std::string& warning : log.Warnings())
    EXPECT_EQ(warning.rfind("[Audio]", 0), 0u) << "the scene is complete: " << warning;
}

}  // namespace
}  // namespace quiztest
