// The quiz game base, played through a Zuziz Ezuvu game: countdown and its
// labels, the gong, the closing, pausing, hiding the question, restarts and
// missing references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/quiz/zuziz_test_scene.h"

namespace quiztest {
namespace {

// The label's texts, frame by frame from now on, with repeats folded.
std::vector<std::string> TimerTexts(ZuzizWorld& w, double seconds) {
  // Starting from the label as it stands puts the text shown before the first step into the result
  // and keeps back() valid in the loop. Folding drops how long a text stayed, so callers learn the
  // order of the texts and not their timing.
  std::vector<std::string> texts{w.Timer()};
  for (int f = 0; f < static_cast<int>(seconds * kFramesPerSecond); ++f) {
    w.Step();
    if (w.Timer() != texts.back()) texts.push_back(w.Timer());
  }
  return texts;
}

// The label rounds the seconds left up: 59.2 counts as 60 and shows 01:00, and 0.4 still shows
// 00:01, so 00:00 appears only when no time is left. A negative time counts as zero, and minutes
// are not wrapped into hours, so 6000 s reads 100:00.
TEST(QuizGameCountdown, FirstLabelFormatsTheStartingValue) {
  const struct {
    float gametime;
    const char* shown;
  } cases[] = {
      {180, "03:00"}, {59.2f, "01:00"}, {0.4f, "00:01"}, {-3, "00:00"}, {6000, "100:00"}, {61, "01:01"}, {0, "00:00"},
  };
  // A new world for each case keeps the countdown and labels of one case out of the next.
  for (const auto& c : cases) {
    SceneOptions o;
    o.game = {{"gametime", c.gametime}};
    ZuzizWorld w(o);
    w.Start();
    EXPECT_EQ(w.Timer(), c.shown) << "gametime " << c.gametime;
  }
}

TEST(QuizGameCountdown, StepsOncePerSecondDownToZero) {
  const struct {
    float gametime;
    std::vector<std::string> texts;
  } cases[] = {
      {2.5f, {"00:03", "00:02", "00:01", "00:00"}},
      {3, {"00:03", "00:02", "00:01", "00:00"}},
      {0, {"00:00"}},
  };
  for (const auto& c : cases) {
    SceneOptions o;
    // With the automatic end switched off, no closing starts at zero, so the label can be followed
    // for the full 5 s. That is longer than the longest gametime here, and the single final 00:00
    // shows that the label stays there.
    o.game = {{"gametime", c.gametime}, {"autoEndOnTimeout", false}};
    ZuzizWorld w(o);
    w.Start();
    EXPECT_EQ(TimerTexts(w, 5), c.texts) << "gametime " << c.gametime;
  }
}

// The test can name an exact frame because a dyadic frame length adds up in floating point without
// rounding error. A length such as 0.01 s could put the change a frame early or late.
TEST(QuizGameCountdown, ChangesExactlyOnTheSecond) {
  SceneOptions o;
  o.game = {{"gametime", 180}};
  ZuzizWorld w(o);
  w.Start();
  w.Step(kFramesPerSecond - 1);
  EXPECT_EQ(w.Timer(), "03:00");
  w.Step();
  EXPECT_EQ(w.Timer(), "02:59");
  // One second has passed already, so this makes 179 of the 180 and leaves 00:01. The next second
  // reaches zero, and the gong has to be playing by then.
  w.StepSeconds(178);
  EXPECT_EQ(w.Timer(), "00:01");
  EXPECT_TRUE(w.GameActive());
  w.StepSeconds(1);
  EXPECT_EQ(w.Timer(), "00:00");
  EXPECT_TRUE(w.GongPlaying());
}

// How the game ends decides whether the gong sounds.
TEST(QuizGameEnd, GongOnlyWhenTheCountdownRunsOut) {
  enum class End { Timeout, EarlyEnd, ItemsUsedUp };
  const struct {
    End end;
    bool gong;
  } cases[] = {{End::Timeout, true}, {End::EarlyEnd, false}, {End::ItemsUsedUp, false}};
  for (const auto& c : cases) {
    SceneOptions o;
    // A single question lets one click use up the list. In that case the list ends about one
    // second in, well before the 2 s countdown, so a gong could not be put down to the timeout.
    o.questions = Questions(1);
    o.game = {{"gametime", 2}};
    ZuzizWorld w(o);
    w.Start();
    switch (c.end) {
      case End::Timeout: w.StepSeconds(2); break;
      case End::EarlyEnd: w.game->EndRoundEarly(true); break;
      case End::ItemsUsedUp:
        w.ClickAnswer(0);
        w.StepSeconds(1);  // the delay; then the list is used up
        break;
    }
    w.Step();
    // The label reads 00:00 after each of the three ends, although the early end and the used-up
    // list leave time on the countdown. The label therefore cannot tell the ends apart, but the
    // gong can.
    EXPECT_EQ(w.Timer(), "00:00");
    EXPECT_EQ(w.GongPlaying(), c.gong) << static_cast<int>(c.end);
    EXPECT_FALSE(w.AnswerInteractable(0));
  }
}

TEST(QuizGameEnd, TimeoutAtZeroClosesAtOnceWithTheGong) {
  SceneOptions o;
  o.game = {{"gametime", 0}};
  ZuzizWorld w(o);
  w.Start();
  EXPECT_EQ(w.Timer(), "00:00");
  EXPECT_TRUE(w.GongPlaying());
  EXPECT_FALSE(w.AnswerInteractable(0));  // the closing has begun
  EXPECT_EQ(w.QuestionText(), "");        // and no question comes up during it
  // Answer 0 is the right one for the first question, so a score of 0 shows that the click was
  // ignored and not judged wrong.
  w.ClickAnswer(0);
  EXPECT_EQ(w.game->currentScore, 0);
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.GameActive());
}

// A game whose StartGame opens the round again after the base, as an
// override written to the letter might.
class ReopeningGame : public quiz::ColpoSeccoController {
 public:
  // With a gametime of 0 the base call has already begun the closing when it returns. Setting
  // roundActive again and asking for a question is then an attempt to show an item in a game that
  // is ending, which ShowNextQuestion has to turn down.
  void StartGame() override {
    ColpoSeccoController::StartGame();
    roundActive = true;
    ShowNextQuestion();
  }
};

TEST(QuizGameEnd, CountdownEndingAtOnceShowsNoItemEvenIfTheGameReopensTheRound) {
  SceneOptions o;
  o.questions = json::array();  // the scene's own game stays idle
  ZuzizWorld w(o);
  // The second controller sits on the same object and borrows the labels, buttons and page of the
  // scene's own one. No scene file fills its fields, so they are set by hand before Init.
  auto* game = w.Find("Canvas/Game")->AddComponent<ReopeningGame>();
  game->gametime = 0;
  game->SetQuestions({{"Domanda", {"A", "B", "C", "D"}, 0}});
  game->timerLabel = w.game->timerLabel;
  game->gamePanel = w.game->gamePanel;
  game->questionText = w.game->questionText;
  game->answerButtons = w.game->answerButtons;
  game->Init();
  w.Step();
  // Called directly, because the scene's start button was not handed to this controller.
  game->StartGame();
  EXPECT_EQ(w.QuestionText(), "");
  EXPECT_FALSE(w.AnswerInteractable(0));
}

// The closing is a wait of 1 s followed by a fade of 0.4 s, and the game object is switched off
// when the fade is done.
TEST(QuizGameEnd, GameGoesInactive1Point4SecondsAfterItsEnd) {
  ZuzizWorld w;
  w.Start();
  w.game->EndRoundEarly(true);
  w.StepSeconds(1);
  EXPECT_FLOAT_EQ(w.Alpha(), 1);  // the fade starts after the 1 s wait
  EXPECT_TRUE(w.GameActive());
  w.StepSeconds(0.2);
  EXPECT_GT(w.Alpha(), 0);
  EXPECT_LT(w.Alpha(), 1);
  w.Step(kFramesPerSecond * 4 / 10 - 14);  // 1.375 s after the end
  EXPECT_TRUE(w.GameActive());
  // No whole number of dyadic frames makes 1.4 s, so the test checks a frame shortly before that
  // moment and one shortly after it.
  w.Step(3);  // just past 1.4 s
  EXPECT_FALSE(w.GameActive());
  EXPECT_FALSE(w.Find("Canvas/Game")->ActiveSelf());
  EXPECT_FLOAT_EQ(w.Alpha(), 0);
}

// EndRoundEarly(false) stops the countdown and sets the label to zero but begins no closing. The 5
// s wait is longer than a closing takes, so one started by mistake would show.
TEST(QuizGameEnd, EarlyEndWithoutClosingLeavesTheGamePlayable) {
  ZuzizWorld w;
  w.Start();
  w.StepSeconds(3);
  w.game->EndRoundEarly(false);
  EXPECT_EQ(w.Timer(), "00:00");
  w.StepSeconds(5);
  EXPECT_EQ(w.Timer(), "00:00");
  EXPECT_TRUE(w.GameActive());
  EXPECT_FLOAT_EQ(w.Alpha(), 1);
  w.ClickAnswer(0);  // roundActive and the buttons kept their state
  EXPECT_EQ(w.Background(0), kRight);
  EXPECT_EQ(w.game->currentScore, 1);
}

// At 1.25 s the first fade has run 0.25 s of its 0.4 s. The second end starts a new 1 s wait, so
// 0.5 s later, at 1.75 s, the game is still open with its alpha unchanged. It closes 1.4 s after
// the second end.
TEST(QuizGameEnd, EarlyEndDuringTheClosingStartsItAgain) {
  ZuzizWorld w;
  w.Start();
  w.game->EndRoundEarly(true);
  w.StepSeconds(1.25);  // fading
  const float alpha = w.Alpha();
  // Without this check the test could pass with no fade running, and would then say nothing about
  // stopping one.
  ASSERT_LT(alpha, 1);
  w.game->EndRoundEarly(true);
  w.StepSeconds(0.5);  // the first fade would have ended here
  EXPECT_TRUE(w.GameActive());
  EXPECT_FLOAT_EQ(w.Alpha(), alpha);  // the killed fade stays where it was
  w.StepSeconds(1);
  EXPECT_FALSE(w.GameActive());
}

TEST(QuizGameEnd, OvertimeKeepsPlayingUntilTheItemsAreUsedUp) {
  SceneOptions o;
  o.questions = Questions(2);
  o.game = {{"gametime", 1}, {"autoEndOnTimeout", false}};
  ZuzizWorld w(o);
  w.Start();
  // Three seconds is well past the 1 s countdown. The round has to go on at 00:00 without a gong,
  // and answers must still score.
  w.StepSeconds(3);
  EXPECT_EQ(w.Timer(), "00:00");
  EXPECT_FALSE(w.GongPlaying());
  w.ClickAnswer(0);
  w.StepSeconds(1);
  EXPECT_EQ(w.QuestionText(), "Domanda 1");
  w.ClickAnswer(1);
  // The first second is the delay after the last answer, which ends with the list used up. The
  // other 1.5 s cover the 1.4 s closing.
  w.StepSeconds(1 + 1.5);
  EXPECT_FALSE(w.GameActive());
  EXPECT_FALSE(w.GongPlaying());
  EXPECT_EQ(w.game->currentScore, 2);
}

// An empty list is not treated as one that has been used up. With the timeout end switched off as
// well, neither way of ending applies.
TEST(QuizGameEnd, EmptyListWithoutTimeoutNeverEnds) {
  SceneOptions o;
  o.questions = json::array();
  o.game = {{"gametime", 1}, {"autoEndOnTimeout", false}};
  ZuzizWorld w(o);
  w.Start();
  w.StepSeconds(10);
  EXPECT_TRUE(w.GameActive());
  EXPECT_EQ(w.Timer(), "00:00");
}

// Time scale 0 holds the countdown, the delay before the next question and
// the closing (its wait and its fade); each goes on once the game resumes.
TEST(QuizGamePause, FreezesCountdownDelayAndClosing) {
  ZuzizWorld w;
  w.Start();
  w.StepSeconds(2);
  EXPECT_EQ(w.Timer(), "02:58");

  // Frames still run at time scale 0, but they add no game time, so anything measured in game time
  // has to stand still however many are stepped.
  w.engine.time().timeScale = 0;
  w.StepSeconds(5);
  EXPECT_EQ(w.Timer(), "02:58");
  w.engine.time().timeScale = 1;

  w.ClickAnswer(0);
  w.engine.time().timeScale = 0;
  w.StepSeconds(3);
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
  w.engine.time().timeScale = 1;
  // A full second is stepped after resuming, so the delay gets its whole length again whatever
  // part of it ran before the pause.
  w.StepSeconds(1);
  EXPECT_EQ(w.QuestionText(), "Domanda 1");

  w.game->EndRoundEarly(true);
  w.StepSeconds(0.5);
  // Half of the 1 s wait has run. After the pause another 0.75 s brings the closing to 1.25 s,
  // which is 0.25 s into the fade, and the last 0.5 s take it past 1.4 s.
  w.engine.time().timeScale = 0;
  w.StepSeconds(5);
  EXPECT_TRUE(w.GameActive());
  EXPECT_FLOAT_EQ(w.Alpha(), 1);
  w.engine.time().timeScale = 1;
  w.StepSeconds(0.75);  // into the fade
  const float fading = w.Alpha();
  EXPECT_LT(fading, 1);
  w.engine.time().timeScale = 0;
  w.StepSeconds(5);
  EXPECT_FLOAT_EQ(w.Alpha(), fading);
  EXPECT_TRUE(w.GameActive());
  w.engine.time().timeScale = 1;
  w.StepSeconds(0.5);
  EXPECT_FALSE(w.GameActive());
}

TEST(QuizGameStart, SecondStartRunsOneCountdown) {
  ZuzizWorld w;
  w.Start();
  // 177.5 s are left here, which round up to 02:58.
  w.StepSeconds(2.5);
  EXPECT_EQ(w.Timer(), "02:58");
  w.game->StartGame();
  EXPECT_EQ(w.Timer(), "03:00");
  w.StepSeconds(10);
  EXPECT_EQ(w.Timer(), "02:50");  // two countdowns would share the seconds left and show 02:45 or less
}

// The closing was half a second into its wait. If the restart left it running, the game would be
// off long before the 3 s are over. The restart must also make the answers clickable again, since
// the end had disabled them.
TEST(QuizGameStart, StartDuringTheClosingStopsIt) {
  ZuzizWorld w;
  w.Start();
  w.game->EndRoundEarly(true);
  w.StepSeconds(0.5);
  w.game->StartGame();
  w.StepSeconds(3);
  EXPECT_TRUE(w.GameActive());
  EXPECT_EQ(w.Timer(), "02:57");
  EXPECT_TRUE(w.AnswerInteractable(0));
}

// A restart must never leave the game see-through: during the closing fade,
// and after a closing that ended (as a TV episode restarts a game).
TEST(QuizGameStart, RestartAfterTheClosingFadeBeganIsFullyVisible) {
  // 1.2 s falls inside the fade, which runs from 1.0 to 1.4 s, and 2.0 s falls after the game has
  // been switched off.
  for (const double intoClosing : {1.2, 2.0}) {
    ZuzizWorld w;
    w.Start();
    w.game->EndRoundEarly(true);
    w.StepSeconds(intoClosing);
    ASSERT_LT(w.Alpha(), 1.0f) << intoClosing;
    // A finished closing leaves the game object inactive, and the caller has to switch it on
    // before the restart.
    if (!w.GameActive()) w.Find("Canvas/Game")->SetActive(true);
    w.game->Init();
    w.game->StartGame();
    EXPECT_EQ(w.Alpha(), 1.0f) << intoClosing;
    w.StepSeconds(2);
    EXPECT_EQ(w.Alpha(), 1.0f) << "no old fade goes on dimming, " << intoClosing;
    EXPECT_TRUE(w.GameActive()) << intoClosing;
  }
}

TEST(QuizGameStart, RestartDuringTheDelayBeginsWithItsOwnFirstItem) {
  ZuzizWorld w;
  w.Start();
  ASSERT_EQ(w.QuestionText(), "Domanda 0");
  w.ClickAnswer(ZuzizWorld::RightAnswerOf(w.QuestionText()));
  // Half of the 1 s delay has run when the game restarts. The second stepped afterwards passes the
  // moment at which the old delay would have brought up the next question.
  w.StepSeconds(0.5);
  w.game->Init();
  w.game->StartGame();
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
  w.StepSeconds(1);
  EXPECT_EQ(w.QuestionText(), "Domanda 0") << "the old run's delay must not move the new run on";
}

TEST(QuizGameStart, IntroPageThenGamePage) {
  ZuzizWorld w;
  w.game->Init();
  EXPECT_TRUE(w.Find("Canvas/Game/Intro")->ActiveSelf());
  EXPECT_FALSE(w.Find("Canvas/Game/Page")->ActiveSelf());
  w.Step();
  w.Click("Canvas/Game/Intro/Start");
  EXPECT_FALSE(w.Find("Canvas/Game/Intro")->ActiveSelf());
  EXPECT_TRUE(w.Find("Canvas/Game/Page")->ActiveSelf());
  EXPECT_EQ(w.QuestionText(), "Domanda 0");
}

// Init locks the start button while the music plays. At 2.5 s of the 3 s clip a press must do
// nothing, and at 3.25 s the button is free.
TEST(QuizGameStart, StartButtonWaitsForTheIntroMusic) {
  SceneOptions o;
  o.introMusic = true;  // "intro_music" lasts 3 s
  ZuzizWorld w(o);
  w.game->Init();
  auto* start = w.Find("Canvas/Game/Intro/Start")->GetComponent<eng::Button>();
  EXPECT_FALSE(start->interactable);
  w.StepSeconds(2.5);
  w.Click("Canvas/Game/Intro/Start");
  EXPECT_TRUE(w.Find("Canvas/Game/Intro")->ActiveSelf());  // the press did nothing
  w.StepSeconds(0.75);
  EXPECT_TRUE(start->interactable);
  w.Click("Canvas/Game/Intro/Start");
  EXPECT_TRUE(w.Find("Canvas/Game/Page")->ActiveSelf());
}

TEST(QuizGameStart, SilentIntroMusicFreesTheButtonAfterOneFrame) {
  SceneOptions o;
  o.introMusic = true;
  ZuzizWorld w(o);
  // The music is stopped before Init, so there is nothing to wait for. Init locks the button all
  // the same, and the lock is lifted in the next frame.
  w.Find("Canvas/Game/Music")->GetComponent<eng::AudioSource>()->Stop();
  w.game->Init();
  auto* start = w.Find("Canvas/Game/Intro/Start")->GetComponent<eng::Button>();
  EXPECT_FALSE(start->interactable);
  w.Step();
  EXPECT_TRUE(start->interactable);
}

TEST(QuizGameHide, HidesAllButTheTimerOnceAndTheNextQuestionRestores) {
  ZuzizWorld w;
  w.Start();
  eng::Object* timerBox = w.Find("Canvas/Game/Page/TimerBox");
  eng::Object* question = w.Find("Canvas/Game/Page/Question");
  eng::Object* answers = w.Find("Canvas/Game/Page/Answers");
  // This child is off before anything is hidden. Restoring must bring back just what the hiding
  // switched off, so it serves as the counterexample.
  eng::Object* extra = w.Find("Canvas/Game/Page")->CreateChild("Extra");
  extra->SetActive(false);

  w.game->HideCurrentQuestion();
  EXPECT_TRUE(timerBox->ActiveSelf());
  EXPECT_FALSE(question->ActiveSelf());
  EXPECT_FALSE(answers->ActiveSelf());
  EXPECT_TRUE(w.Find("Canvas/Game/Page/Answers/Answer0")->ActiveSelf());  // only direct children switch

  // Switching the question on by hand makes a second hiding visible. If the call worked again it
  // would switch the question off, and it could also replace the stored objects with a list that
  // lacks the answers, which are off by now.
  question->SetActive(true);
  w.game->HideCurrentQuestion();  // already hidden: does nothing
  EXPECT_TRUE(question->ActiveSelf());
  EXPECT_FALSE(answers->ActiveSelf());

  w.game->ShowNextQuestion();
  EXPECT_TRUE(question->ActiveSelf());
  EXPECT_TRUE(answers->ActiveSelf());
  EXPECT_FALSE(extra->ActiveSelf());  // was off before hiding: stays off
  EXPECT_EQ(w.QuestionText(), "Domanda 1");

  w.game->HideCurrentQuestion();  // the list was emptied: hides again
  EXPECT_FALSE(answers->ActiveSelf());
  // Starting the game has to restore the page as well, or a restart after a hidden question would
  // show no answers.
  w.game->StartGame();
  EXPECT_TRUE(answers->ActiveSelf());
}

// With the timer elsewhere no child of the page needs to be spared. The timer is read by its own
// path, because Timer() looks inside the page.
TEST(QuizGameHide, TimerOutsideThePageHidesEveryActiveChild) {
  SceneOptions o;
  o.timerInsidePage = false;
  ZuzizWorld w(o);
  w.Start();
  w.game->HideCurrentQuestion();
  EXPECT_FALSE(w.Find("Canvas/Game/Page/Question")->ActiveSelf());
  EXPECT_FALSE(w.Find("Canvas/Game/Page/Answers")->ActiveSelf());
  EXPECT_EQ(w.Text("Canvas/Outside/Timer"), "03:00");
}

TEST(QuizGameHide, DestroyedHiddenObjectIsSkipped) {
  ZuzizWorld w;
  w.Start();
  w.game->HideCurrentQuestion();
  eng::Destroy(w.Find("Canvas/Game/Page/Question"));
  // The frame between destroying and restoring leaves the game holding a reference to an object
  // that is gone, which the restore has to step over.
  w.Step();
  w.game->ShowNextQuestion();
  EXPECT_TRUE(w.Find("Canvas/Game/Page/Answers")->ActiveSelf());
  EXPECT_EQ(w.scene->Find("Canvas/Game/Page/Question"), nullptr);
}

TEST(QuizGameMissing, NoTimerLabelWarnsOnceAndTheGameStillEnds) {
  // The capture is created before the world so that it also records warnings given while the scene
  // loads. Comparing the whole list fails on a second warning as well as on a missing one.
  eng::LogCapture log;
  SceneOptions o;
  o.timerLabel = false;
  o.game = {{"gametime", 3}};
  ZuzizWorld w(o);
  w.Start();
  w.StepSeconds(3);
  // The countdown has just run out and begun the closing. Ending the round once more goes through
  // the label handling again, which must not repeat the warning, and it starts the closing anew.
  w.game->EndRoundEarly(true);
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.GameActive());
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[QuizGameController] Nessuna etichetta del tempo (timerLabel): il "
                                                     "conto alla rovescia non verrà mostrato."});
}

TEST(QuizGameMissing, NoCanvasGroupWarnsOnceAndTheGameStillCloses) {
  eng::LogCapture log;
  SceneOptions o;
  o.canvasGroup = false;
  ZuzizWorld w(o);
  w.Start();
  EXPECT_EQ(w.game->Canvas(), nullptr);
  w.game->EndRoundEarly(true);
  // The closing keeps its length of 1.4 s without a fade, so the game is still open two frames
  // before that and closed two frames after. Alpha() must not be called in this scene, since it
  // reads through the missing CanvasGroup.
  w.Step(kFramesPerSecond * 14 / 10 - 2);
  EXPECT_TRUE(w.GameActive());
  w.Step(4);
  EXPECT_FALSE(w.GameActive());
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[QuizGameController] Nessun CanvasGroup sull'oggetto del gioco: "
                                                     "la chiusura avverrà senza dissolvenza."});
}

}  // namespace
}  // namespace quiztest
