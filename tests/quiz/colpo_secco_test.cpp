// Zuziz Ezuvu played through its buttons: judging and colours, the score,
// the order of the questions, the answer reveal and bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "tests/quiz/zuziz_test_scene.h"

namespace quiztest {
namespace {

// Plays every question, answering the ones marked right correctly, and
// returns the questions in the order they came.
std::vector<std::string> PlayAll(ZuzizWorld& w, const std::vector<bool>& right) {
  // `right` must not be longer than the question list, because each entry taps an answer for the
  // question then on screen.
  std::vector<std::string> seen;
  for (bool r : right) {
    // Read before the tap, since the text is replaced once the delay has run.
    seen.push_back(w.QuestionText());
    // The right button is worked out from the text, so this holds for shuffled lists, where the
    // position says nothing about the question.
    const int correct = ZuzizWorld::RightAnswerOf(seen.back());
    // The next button round is a wrong one: for a right answer of 3 it gives (3 + 1) % 4 = 0.
    w.ClickAnswer(r ? correct : (correct + 1) % 4);
    // Long enough for the default delay to pass. Until then the buttons are locked and the next
    // tap would be lost.
    w.StepSeconds(1);
  }
  return seen;
}

TEST(ColpoSecco, ShowsQuestionAndAnswersNeutralAndOpen) {
  ZuzizWorld w;
  w.Start();
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
  for (int i = 0; i < 4; ++i) {
    // The first number is the question and the second the button, so a text on the wrong button
    // shows.
    EXPECT_EQ(w.AnswerText(i), "Risposta 0." + std::to_string(i));
    EXPECT_EQ(w.Background(i), kNeutral);
    EXPECT_TRUE(w.AnswerInteractable(i));
  }
}

TEST(ColpoSecco, RightTapColoursTheTappedButtonAndScores) {
  ZuzizWorld w;
  w.Start();
  w.ClickAnswer(0);
  EXPECT_EQ(w.Background(0), kRight);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(w.Background(i), kNeutral) << i;
  // The tapped button is locked as well, so a second tap on it can't score again.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.AnswerInteractable(i)) << i;
  EXPECT_EQ(w.game->currentScore, 1);
}

TEST(ColpoSecco, WrongTapShowsWrongAndRightTogetherAndScoresNothing) {
  ZuzizWorld w;
  w.Start();
  // Button 0 holds the right answer to "Domanda 0". A wrong tap paints two buttons at once, the
  // tapped one and the right one, and leaves the others neutral.
  w.ClickAnswer(2);
  EXPECT_EQ(w.Background(2), kWrong);
  EXPECT_EQ(w.Background(0), kRight);
  EXPECT_EQ(w.Background(1), kNeutral);
  EXPECT_EQ(w.game->currentScore, 0);
  w.ClickAnswer(0);  // locked until the next question
  EXPECT_EQ(w.game->currentScore, 0);
  w.StepSeconds(1);
  EXPECT_EQ(w.QuestionText(), "Domanda 1");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Background(i), kNeutral) << i;
}

TEST(ColpoSecco, NextQuestionComesAfterTheDelay) {
  SceneOptions o;
  o.game = {{"delayBeforeNextQuestion", 2.5}};
  ZuzizWorld w(o);
  w.Start();
  w.ClickAnswer(0);
  // 64 * 5 / 2 = 160 frames make 2.5 seconds. 159 frames stop just short of it and the two further
  // frames go just past, so the test holds the delay to within a frame or so. Multiplying before
  // dividing keeps the integer result exact.
  w.Step(kFramesPerSecond * 5 / 2 - 1);
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
  w.Step(2);
  EXPECT_EQ(w.QuestionText(), "Domanda 1");
}

TEST(ColpoSecco, ScoreCountsRightAnswersTimesThePoints) {
  const struct {
    int points;
    std::vector<bool> right;
    int score;
  } cases[] = {
      {1, {true, true, false, true, true}, 4},
      {3, {true, true, false, true, true}, 12},
      {1, {false, false, false, false, false}, 0},
  };
  for (const auto& c : cases) {
    // A fixed seed makes the shuffle, and so any failure, repeatable.
    eng::Random::Seed(7);
    SceneOptions o;
    o.game = {{"randomOrder", true}, {"pointsPerCorrectAnswer", c.points}};
    ZuzizWorld w(o);
    w.Start();
    PlayAll(w, c.right);
    EXPECT_EQ(w.Timer(), "00:00");  // the list used up ends the game
    // The timer drops to zero first and the game closes within this time. The score is read after
    // that, so closing must not clear it.
    w.StepSeconds(1.5);
    EXPECT_FALSE(w.GameActive());
    EXPECT_EQ(w.game->currentScore, c.score) << "points " << c.points;
  }
}

TEST(ColpoSecco, InitStartsANewRunFromZero) {
  ZuzizWorld w;
  w.Start();
  w.ClickAnswer(0);
  EXPECT_EQ(w.game->currentScore, 1);
  w.game->Init();
  // No frame is stepped in between: Init itself clears the score.
  EXPECT_EQ(w.game->currentScore, 0);
  w.ClickAnswer(1);  // the intro page is up: the round is closed
  EXPECT_EQ(w.game->currentScore, 0);
}

TEST(ColpoSecco, OrderFollowsTheArrayOrIsAShuffleOfIt) {
  const std::vector<std::string> inArrayOrder = {"Domanda 0", "Domanda 1", "Domanda 2", "Domanda 3", "Domanda 4"};
  {
    // The inner braces end this world before the shuffled ones are built, so two engines don't
    // exist side by side.
    ZuzizWorld w;  // randomOrder false
    w.Start();
    EXPECT_EQ(PlayAll(w, std::vector<bool>(5, true)), inArrayOrder);
  }
  // Holds whole orders, so more than one element means that the seed changes the order. Five
  // questions have 120 orders, so six seeds agreeing by chance is out of the question.
  std::set<std::vector<std::string>> orders;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    eng::Random::Seed(seed);
    SceneOptions o;
    o.game = {{"randomOrder", true}};
    ZuzizWorld w(o);
    w.Start();
    std::vector<std::string> seen = PlayAll(w, std::vector<bool>(5, true));
    // Stored before the sort below, which destroys the order.
    orders.insert(seen);
    // Sorted, a shuffle equals the array order only if no question is lost or repeated. Single
    // digits make text order and number order the same.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, inArrayOrder) << "each question once, seed " << seed;
    EXPECT_EQ(w.game->questionOrderCursor(), 5);
  }
  EXPECT_GT(orders.size(), 1u);
}

TEST(ColpoSecco, ShowCorrectAnswerColoursOnlyOnceAQuestionIsUp) {
  ZuzizWorld w;
  w.game->Init();
  w.game->ShowCorrectAnswer();  // before the first question
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Background(i), kNeutral) << i;

  w.Step();
  w.Click("Canvas/Game/Intro/Start");
  // Called directly, this moves on without an answer being given.
  w.game->ShowNextQuestion();  // "Domanda 1": the right answer is 1
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.Background(1), kRight);
  EXPECT_EQ(w.Background(0), kNeutral);
  // Revealing is not answering: it adds no points and locks no button, so the tap that follows
  // still scores.
  EXPECT_EQ(w.game->currentScore, 0);
  EXPECT_TRUE(w.AnswerInteractable(0));
  w.ClickAnswer(1);  // still playable
  EXPECT_EQ(w.game->currentScore, 1);
}

TEST(ColpoSecco, CountdownEndingDuringTheDelayStopsTheNextQuestion) {
  SceneOptions o;
  o.game = {{"gametime", 1}};
  ZuzizWorld w(o);
  w.Start();
  // The tap comes at about 0.5 seconds, so the one-second countdown runs out while the delay is
  // still pending.
  w.StepSeconds(0.5);
  w.ClickAnswer(0);
  // By now about 1.75 seconds have gone, past the end of both the countdown and the delay. The old
  // question still showing means that the change was dropped, not that it is late.
  w.StepSeconds(1.25);
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
  EXPECT_TRUE(w.GongPlaying());
  EXPECT_FALSE(w.AnswerInteractable(0));
}

TEST(ColpoSecco, FewerAnswersThanButtonsLeaveEmptyButtonsThatCountAsWrong) {
  // Judging goes by index, not by text. With the right answer at 1 a tap on the empty button 3 is
  // wrong; with the index at 3 the same empty button scores.
  const struct {
    int correct;
    int tapped;
    int score;
  } cases[] = {{1, 3, 0}, {3, 3, 1}};
  for (const auto& c : cases) {
    SceneOptions o;
    o.questions = json::array(
        {{{"question", "Tre rispostas"}, {"answers", {"A", "B", "C"}}, {"correctAnswerIndex", c.correct}}});
    ZuzizWorld w(o);
    w.Start();
    EXPECT_EQ(w.AnswerText(3), "");
    w.ClickAnswer(c.tapped);
    EXPECT_EQ(w.game->currentScore, c.score) << "correct " << c.correct;
    EXPECT_EQ(w.Background(c.tapped), c.score ? kRight : kWrong);
  }
}

TEST(ColpoSecco, QuestionRecordsTakeTheirDefaultsForMissingKeys) {
  SceneOptions o;
  o.questions = json::array({{{"question", "Sola domanda"}}});
  ZuzizWorld w(o);
  // An ASSERT, because reading questions[0] of an empty list would be undefined.
  ASSERT_EQ(w.game->questions.size(), 1u);
  EXPECT_EQ(w.game->questions[0], (quiz::ColpoSeccoQuestion{"Sola domanda", {"", "", "", ""}, 0}));
  w.Start();
  // The default index is 0, so the first button is right even though its text is empty.
  w.ClickAnswer(0);
  EXPECT_EQ(w.game->currentScore, 1);
}

TEST(ColpoSecco, BadQuestionRecordIsASceneError) {
  SceneOptions o;
  // Text where a number is expected, which must stop the load instead of falling back to the
  // default index.
  o.questions = json::array({{{"question", "x"}, {"correctAnswerIndex", "uno"}}});
  eng::Engine engine;
  try {
    engine.scenes().LoadSceneFromText("Bad", SceneFile(o).dump(), "bad.json");
    // Reached only if loading returns without throwing.
    FAIL() << "loaded";
  } catch (const eng::SceneError& e) {
    // The message has to name both the file and the record, so that whoever edits the scene can
    // find the entry.
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(".questions[0]"), std::string::npos) << e.what();
  }
}

// Timeline signals and buttons reach the game by operation name.
TEST(ColpoSecco, OperationsAreReachableByName) {
  ZuzizWorld w;
  // Created after loading, so the final check covers just the operations called here.
  eng::LogCapture log;
  EXPECT_TRUE(eng::CallOperation(*w.game, "Init"));
  w.Step();
  EXPECT_TRUE(eng::CallOperation(*w.game, "StartGame"));
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
  EXPECT_TRUE(eng::CallOperation(*w.game, "ShowNextQuestion"));
  EXPECT_EQ(w.QuestionText(), "Domanda 1");
  EXPECT_TRUE(eng::CallOperation(*w.game, "ShowCorrectAnswer"));
  EXPECT_EQ(w.Background(1), kRight);
  EXPECT_TRUE(eng::CallOperation(*w.game, "HideCurrentQuestion"));
  EXPECT_FALSE(w.Find("Canvas/Game/Page/Question")->ActiveSelf());
  w.StepSeconds(2);
  // With false the timer goes to zero but the game stays open, even two seconds later. With true
  // it closes.
  EXPECT_TRUE(eng::CallOperation(*w.game, "EndRoundEarly", false));
  EXPECT_EQ(w.Timer(), "00:00");
  w.StepSeconds(2);
  EXPECT_TRUE(w.GameActive());
  EXPECT_TRUE(eng::CallOperation(*w.game, "EndRoundEarly", true));
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.GameActive());
  EXPECT_TRUE(log.Warnings().empty());
}

// Faults: no current question, and a right answer that no button holds.
TEST(ColpoSeccoFaults, TapWithAnEmptyListIsIgnored) {
  eng::LogCapture log;
  SceneOptions o;
  o.questions = json::array();
  ZuzizWorld w(o);
  w.Start();
  w.ClickAnswer(0);
  w.game->ShowCorrectAnswer();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Background(i), kNeutral) << i;
  // Without a current question a tap is dropped before it can lock anything.
  EXPECT_TRUE(w.AnswerInteractable(0));
  EXPECT_EQ(w.game->currentScore, 0);
  // A list that is empty from the start doesn't count as used up, so the game stays open.
  w.StepSeconds(3);
  EXPECT_TRUE(w.GameActive());
  EXPECT_TRUE(log.Warnings().empty());
}

TEST(ColpoSeccoFaults, RightAnswerOutsideTheButtonsCountsAsWrongWithAWarning) {
  // The buttons are 0 to 3, so 4 is the first index past the end, 7 lies further out and -1 lies
  // below the range.
  for (int correct : {4, 7, -1}) {
    eng::LogCapture log;
    SceneOptions o;
    o.questions = json::array(
        {{{"question", "Rota"}, {"answers", {"A", "B", "C", "D"}}, {"correctAnswerIndex", correct}}});
    ZuzizWorld w(o);
    w.Start();
    w.ClickAnswer(0);
    EXPECT_EQ(w.Background(0), kWrong) << correct;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(w.Background(i), kNeutral) << correct << " button " << i;
    EXPECT_EQ(w.game->currentScore, 0);
    // The round is still judged and locked as usual; just the highlighting is left out.
    EXPECT_FALSE(w.AnswerInteractable(1));
    const std::string warning = "[ColpoSeccoController] correctAnswerIndex " + std::to_string(correct) +
                                " fuori dai pulsanti di risposta (4): nessun pulsante viene evidenziato.";
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{warning});
    w.game->ShowCorrectAnswer();
    for (int i = 1; i < 4; ++i) EXPECT_EQ(w.Background(i), kNeutral);
    // This warning is not held to one: the tap and the reveal log it once each.
    EXPECT_EQ(log.Count(warning), 2);
    w.StepSeconds(1 + 1.5);  // the game still moves on and ends
    EXPECT_FALSE(w.GameActive());
  }
}

TEST(ColpoSeccoFaults, MissingQuestionLabelOrButtonIsSkippedWithOneWarning) {
  eng::LogCapture log;
  SceneOptions o;
  o.game = {{"questionText", nullptr}};
  ZuzizWorld w(o);
  // Cleared after loading and before Start, so the game first meets the gap when it fills the
  // buttons.
  w.game->answerButtons[2] = nullptr;
  w.Start();
  w.ClickAnswer(0);
  w.StepSeconds(1);
  w.ClickAnswer(1);
  // Both taps score, so judging needs neither the label nor the third button. The gap is met on
  // both questions but reported once.
  EXPECT_EQ(w.game->currentScore, 2);
  EXPECT_EQ(log.Warnings(),
            (std::vector<std::string>{
                "[ColpoSeccoController] Nessuna etichetta della domanda (questionText): la domanda non verrà mostrata.",
                "[ColpoSeccoController] Pulsante di risposta mancante (answerButtons[2]): viene saltato.",
            }));
}

TEST(ColpoSeccoFaults, DestroyedGameLeavesItsButtonsUsable) {
  ZuzizWorld w;
  w.Start();
  eng::Destroy(w.game);
  w.Step();
  int clicks = 0;
  auto listening = w.Answer(0)->Clicked.Connect([&](Talvorin::UI::ButtonAnswer*) { ++clicks; });
  w.ClickAnswer(0);
  // The button still raises Clicked, so it depends on no game being there to hear it.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quiztest
