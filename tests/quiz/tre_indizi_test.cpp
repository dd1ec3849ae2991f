// Dav Arured played through a scene file: typed answers with Enter or the
// confirm button, clues revealed by wrong answers, points by clues shown,
// the verdict flashes, the right answer, and data that breaks the rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/input_field.h"
#include "quiz/tre_indizi_controller.h"
#include "tests/quiz/game_world.h"

namespace quiztest {
namespace {

const std::string kPage = "Canvas/Game/Page/";
// Has to equal the colour that TreIndiziScene gives the Answer image, because the tests compare
// the two directly.
const eng::Color kFieldNeutral{0.9f, 0.9f, 0.95f, 1};

// The name leads each clue, so the first clue on screen tells which entry is being played. Tests
// compare it as "Voce 0: primo".
json Entry(const std::string& name, json accepted) {
  return {{"clue1", name + ": primo"}, {"clue2", name + ": secondo"}, {"clue3", name + ": terzo"},
          {"acceptedAnswers", std::move(accepted)}};
}

json Entries(int n) {
  json list = json::array();
  // The braces around the single string make it a JSON array of one accepted answer. The clue and
  // the answer carry the same number, so a test can work out the answer from the clue.
  for (int i = 0; i < n; ++i) list.push_back(Entry("Voce " + std::to_string(i), {"Risposta " + std::to_string(i)}));
  return list;
}

//   Canvas
//     Game          CanvasGroup, TreIndiziController
//       Intro/Start
//       Page        TimerBox/Timer, Clue1, Clue2Panel/Text, Clue3Panel/Text,
//                   Answer (Image, InputField)/Text, Confirm (Image, Button)
json TreIndiziScene(json entries, json fields = json::object()) {
  // The components come in by value so that Rect can be put in front of them. A clue panel passes
  // none of its own and ends up with just its rectangle and a text child.
  auto box = [](const std::string& name, float y, json components, json children = json::array()) {
    components.insert(components.begin(), Rect({0.5f, y}, {900, 80}));
    return Node(name, std::move(components), std::move(children));
  };
  auto text = [] { return Node("Text", json::array({Stretch(), Component("Label")})); };
  json page = Node(
      "Page", json::array({Stretch()}),
      json::array({Node("TimerBox", json::array({Rect({0.9f, 0.08f}, {200, 80})}),
                        json::array({Node("Timer", json::array({Stretch(), Component("Label")}))})),
                   box("Clue1", 0.2f, json::array({Component("Label")})),
                   box("Clue2Panel", 0.35f, json::array(), json::array({text()})),
                   box("Clue3Panel", 0.5f, json::array(), json::array({text()})),
                   box("Answer", 0.7f,
                       json::array({Component("Image", {{"color", {0.9f, 0.9f, 0.95f, 1}}}),
                                    Component("InputField", {{"textComponent", kPage + "Answer/Text"}})}),
                       json::array({Node("Text", json::array({Stretch(), Component("Label", {{"raycastTarget", false}})}))})),
                   box("Confirm", 0.85f, json::array({Component("Image", {{"color", {0.2f, 0.2f, 0.6f, 1}}}),
                                                      Component("Button")}))}));
  // The page starts switched off, so the clues and the field come into view only once the game
  // opens it.
  page["active"] = false;

  // The references are paths into the tree built above, so renaming a node means changing its path
  // here and in TreIndiziWorld. The answer field and its background share one path because both
  // components sit on the same object, and so do the confirm button and its image.
  json game = Component("TreIndiziController", {{"entries", std::move(entries)},
                                                {"randomOrder", false},
                                                {"introPanel", "Canvas/Game/Intro"},
                                                {"gamePanel", "Canvas/Game/Page"},
                                                {"timerLabel", kPage + "TimerBox/Timer"},
                                                {"introStartButton", "Canvas/Game/Intro/Start"},
                                                {"clue1Text", kPage + "Clue1"},
                                                {"clue2Panel", kPage + "Clue2Panel"},
                                                {"clue2Text", kPage + "Clue2Panel/Text"},
                                                {"clue3Panel", kPage + "Clue3Panel"},
                                                {"clue3Text", kPage + "Clue3Panel/Text"},
                                                {"answerInput", kPage + "Answer"},
                                                {"answerInputBackground", kPage + "Answer"},
                                                {"confirmButton", kPage + "Confirm"},
                                                {"confirmButtonBackground", kPage + "Confirm"}});
  // Merged after the defaults, so a field given by a test replaces the one of the same name, such
  // as randomOrder set to true.
  game.update(fields);
  return QuizGameSceneFile("TreIndiziController", std::move(game), std::move(page));
}

class TreIndiziWorld : public GameWorld {
 public:
  explicit TreIndiziWorld(json entries, json fields = json::object())
      : GameWorld("TreIndiziTest", TreIndiziScene(std::move(entries), std::move(fields))) {
    // The base class has loaded the scene by now, so the controller can be looked up.
    game = Get<quiz::TreIndiziController>("Canvas/Game");
  }
  void Start() {
    // Init has to come before the press, as it sets up the intro page that holds the start button.
    game->Init();
    Step();
    Click("Canvas/Game/Intro/Start");
  }
  std::string Clue1() const { return Text(kPage + "Clue1"); }
  std::string Timer() const { return Text(kPage + "TimerBox/Timer"); }
  // The first clue has no panel to switch and is counted as shown without a check. With the second
  // panel on and the third off the result is 2, and with an empty list it is still 1.
  int CluesShown() const { return 1 + Shown(kPage + "Clue2Panel") + Shown(kPage + "Clue3Panel"); }
  std::string Field() const { return Input()->Text(); }
  eng::InputField* Input() const { return Get<eng::InputField>(kPage + "Answer"); }
  eng::Color FieldColour() const { return ImageColour(kPage + "Answer"); }
  eng::Color ConfirmColour() const { return ImageColour(kPage + "Confirm"); }

  // Points into the loaded scene and is not owned here.
  quiz::TreIndiziController* game = nullptr;
};

// An item is worth 3, 2 or 1 points with one, two or three clues on screen. The third wrong answer
// has no further clue to reveal, so it ends the item with 0 points, and the last two cases both
// finish with three clues.
TEST(TreIndizi, PointsDependOnTheCluesShown) {
  const struct {
    int wrongFirst;
    int points;
    int cluesShownAtTheEnd;
  } cases[] = {{0, 3, 1}, {1, 2, 2}, {2, 1, 3}, {3, 0, 3}};
  for (const auto& c : cases) {
    TreIndiziWorld w(Entries(2));
    w.Start();
    for (int i = 0; i < c.wrongFirst; ++i) {
      EXPECT_EQ(w.CluesShown(), i + 1);
      w.Submit("sbagliata");
    }
    // After three wrong answers the item is over and the field is locked, so a right answer is
    // sent only in the other cases.
    if (c.wrongFirst < 3) w.Submit("Risposta 0");
    EXPECT_EQ(w.game->currentScore, c.points) << c.wrongFirst << " wrong answers first";
    EXPECT_EQ(w.CluesShown(), c.cluesShownAtTheEnd);
    EXPECT_FALSE(w.Input()->IsInteractable()) << "the item is over";
    if (c.wrongFirst == 3) {
      EXPECT_EQ(w.Field(), "") << "the right answer is not shown after three wrong ones";
    }
    // After 1.5 s the next item is up, with its clues back to one and the field ready for typing
    // without a click.
    w.StepSeconds(1.5);
    EXPECT_EQ(w.Clue1(), "Voce 1: primo");
    EXPECT_EQ(w.CluesShown(), 1);
    EXPECT_TRUE(w.Input()->IsFocused()) << "the next item takes the focus";
  }
}

// White space is trimmed at both ends, including the no-break space and the em space, but a space
// inside the answer counts. Case is ignored for accented letters too, so NÙGORO matches Nùgoro. A
// missing accent or a curly apostrophe in place of a straight one makes the answer wrong.
TEST(TreIndizi, MatchingTrimsWhiteSpaceAndIgnoresCaseOnly) {
  const struct {
    std::vector<std::string> accepted;
    const char* typed;
    bool right;
  } cases[] = {
      {{"Roma"}, "  roma  ", true},
      {{"Roma"}, "\u00A0ROMA\u2003", true},
      {{"Roma"}, "Róma", false},
      {{"Roma"}, "Ro ma", false},
      {{"Nùgoro"}, "NÙGORO", true},
      {{"Nùgoro"}, "Nugoro", false},
      {{"Nùgoro", "Nuoro"}, "nuoro", true},
      {{"Eleonora d'Arborea", "Elianora"}, "eleonora d'arborea", true},
      {{"Eleonora d'Arborea"}, "Eleonora d’Arborea", false},
  };
  for (const auto& c : cases) {
    TreIndiziWorld w(json::array({Entry("Voce", c.accepted)}));
    w.Start();
    w.Submit(c.typed);
    EXPECT_EQ(w.game->currentScore, c.right ? 3 : 0) << c.typed;
    EXPECT_EQ(w.FieldColour(), c.right ? kRight : kWrong) << c.typed;
    // The field keeps a right answer exactly as typed, with its outer spaces, so the trimming
    // applies to the comparison and not to the text on screen.
    EXPECT_EQ(w.Field(), c.right ? c.typed : "") << "a right answer stays in view, a wrong one is cleared";
    EXPECT_EQ(w.CluesShown(), c.right ? 1 : 2) << c.typed;
  }
}

TEST(TreIndizi, ConfirmButtonJudgesTheFieldText) {
  TreIndiziWorld w(Entries(1));
  w.Start();
  w.Type("risposta 0");
  EXPECT_EQ(w.game->currentScore, 0) << "typing alone judges nothing";
  w.Click(kPage + "Confirm");
  EXPECT_EQ(w.game->currentScore, 3);
  EXPECT_EQ(w.ConfirmColour(), kRight) << "the button flashes with the field";
  EXPECT_FALSE(w.Interactable(kPage + "Confirm"));
}

TEST(TreIndizi, BlankSubmissionsAreIgnored) {
  // The last text consists of a no-break space and an em space, so a check for plain spaces alone
  // would take it for an answer.
  for (const char* blank : {"", "   ", "\u00A0\u2003"}) {
    TreIndiziWorld w(Entries(1));
    w.Start();
    w.Submit(blank);
    EXPECT_EQ(w.CluesShown(), 1) << "no clue for a blank answer";
    EXPECT_EQ(w.FieldColour(), kFieldNeutral) << "no flash";
    EXPECT_EQ(w.Field(), blank) << "the field keeps its text";
    EXPECT_TRUE(w.Input()->IsInteractable());
    EXPECT_TRUE(w.Input()->IsFocused()) << "Enter must not drop the typing focus";
    // Typing without a click first shows that the focus was really kept. The new text follows the
    // blanks, which the field still holds.
    w.Type("Risposta");
    EXPECT_EQ(w.Field(), std::string(blank) + "Risposta") << "what is typed next lands in the field";
  }
}

TEST(TreIndizi, RestartDuringTheDelayBeginsWithItsOwnFirstItem) {
  TreIndiziWorld w(Entries(3));
  w.Start();
  w.Submit("Risposta 0");
  // The restart comes while the delay after the right answer is running. The 1.5 s stepped
  // afterwards pass the time at which that delay would have ended.
  w.StepSeconds(0.5);
  w.game->Init();
  w.game->StartGame();
  EXPECT_EQ(w.Clue1(), "Voce 0: primo");
  w.StepSeconds(1.5);
  EXPECT_EQ(w.Clue1(), "Voce 0: primo") << "the old run's delay must not move the new run on";
}

TEST(TreIndizi, SecondWrongAnswerRestartsTheFlash) {
  TreIndiziWorld w(Entries(1));
  w.Start();
  w.Submit("no");
  EXPECT_EQ(w.FieldColour(), kWrong);
  // The colour is on its way back here, so it is neither the verdict colour nor the neutral one. A
  // second flash starting now must still return to the neutral colour and not to this one in
  // between.
  w.StepSeconds(0.375);
  const eng::Color halfway = w.FieldColour();
  EXPECT_NE(halfway, kWrong);
  EXPECT_NE(halfway, kFieldNeutral);
  w.Submit("ancora no");
  EXPECT_EQ(w.FieldColour(), kWrong) << "the running return is stopped and the flash starts again";
  // 0.75 s after the first answer the first flash would be over, so a field that is not yet
  // neutral shows that the second flash has its own full length.
  w.StepSeconds(0.375);
  EXPECT_NE(w.FieldColour(), kFieldNeutral) << "the first flash's end does not cut the second short";
  w.StepSeconds(0.25);
  EXPECT_EQ(w.FieldColour(), kFieldNeutral);
  EXPECT_EQ(w.ConfirmColour(), (eng::Color{0.2f, 0.2f, 0.6f, 1})) << "the button returns to its own colour";
}

TEST(TreIndizi, ShowNextClueStopsAtThree) {
  TreIndiziWorld w(Entries(1));
  w.Start();
  // Two calls are made beyond the third clue to check that they change nothing.
  for (int expected : {2, 3, 3, 3}) {
    w.game->ShowNextClue();
    EXPECT_EQ(w.CluesShown(), expected);
  }
  EXPECT_EQ(w.Text(kPage + "Clue3Panel/Text"), "Voce 0: terzo");
}

TEST(TreIndizi, ShowCorrectAnswerWritesTheFirstAcceptedAnswer) {
  TreIndiziWorld w(json::array({Entry("Voce", {"Nùgoro", "Nuoro"})}));
  w.game->Init();
  w.Step();
  // The page has not been opened and there is no item yet, so there is no answer to write.
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.Field(), "") << "nothing before the first item";
  EXPECT_EQ(w.FieldColour(), kFieldNeutral);

  w.Click("Canvas/Game/Intro/Start");
  w.Submit("sbagliata");
  // A few frames put the call in the middle of the red flash. A flash left running would carry the
  // field back to neutral within the second stepped below.
  w.Step(4);
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.Field(), "Nùgoro");
  w.StepSeconds(1);
  EXPECT_EQ(w.FieldColour(), kRight) << "the flash running before is stopped; the colour stays";
  EXPECT_EQ(w.game->currentScore, 0);
  // Typed text is added to what the field holds, so the answer written there has to be removed
  // before the next one is typed.
  w.Input()->SetText("");
  w.Submit("Nuoro");
  // One wrong answer had brought up the second clue, so the right one is worth 2 points. Showing
  // the answer neither scored nor ended the item.
  EXPECT_EQ(w.game->currentScore, 2) << "the round goes on";
}

TEST(TreIndizi, InputDuringTheDelayIsIgnored) {
  TreIndiziWorld w(Entries(2));
  w.Start();
  w.Submit("Risposta 0");
  // The same right answer again would score a second time if it were judged. The field still reads
  // "Risposta 0" once, so the locked field took no typing either.
  w.Submit("Risposta 0");
  w.Click(kPage + "Confirm");
  EXPECT_EQ(w.game->currentScore, 3);
  EXPECT_EQ(w.Field(), "Risposta 0");
  w.StepSeconds(1.5);
  EXPECT_EQ(w.Clue1(), "Voce 1: primo");
}

TEST(TreIndizi, CountdownEndingDuringTheDelayShowsNoNextItem) {
  TreIndiziWorld w(Entries(3), {{"gametime", 1}});
  w.Start();
  w.StepSeconds(0.5);
  w.Submit("Risposta 0");
  // The answer came at 0.5 s and the countdown ran out at 1 s, while the delay was still running.
  // The end of the round has to win over the pending next item.
  w.StepSeconds(1.25);
  EXPECT_EQ(w.Timer(), "00:00");
  EXPECT_EQ(w.Clue1(), "Voce 0: primo");
  EXPECT_FALSE(w.Input()->IsInteractable());
  // 2.75 s have now passed, more than the delay and the closing need, so an item that came up late
  // would show in the last check.
  w.StepSeconds(1);
  EXPECT_FALSE(w.game->IsActive()) << "the closing ran";
  EXPECT_EQ(w.Clue1(), "Voce 0: primo");
}

TEST(TreIndizi, ClosesWhenTheItemsAreUsedUp) {
  TreIndiziWorld w(Entries(2), {{"randomOrder", true}});
  w.Start();
  for (int item = 0; item < 2; ++item) {
    const std::string clue = w.Clue1();
    // Random order hides which entry comes first, so the answer is built from the clue. Character
    // 5 of "Voce 1: primo" is the "1", which works for numbers of one digit.
    w.Submit("Risposta " + clue.substr(5, 1));
    w.StepSeconds(1.5);
  }
  EXPECT_EQ(w.game->currentScore, 6);
  EXPECT_EQ(w.Timer(), "00:00") << "the countdown stops at once";
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.game->IsActive());
}

TEST(TreIndizi, EmptyListIgnoresAnswers) {
  TreIndiziWorld w(json::array());
  w.Start();
  // No item has given the field the focus, so the test sets it by hand to make sure that the
  // typing arrives.
  w.Input()->ActivateInputField();
  w.Submit("qualcosa");
  w.Click(kPage + "Confirm");
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.game->currentScore, 0);
  EXPECT_EQ(w.FieldColour(), kFieldNeutral);
  EXPECT_TRUE(w.game->IsActive()) << "the game does not end on an empty list";
}

// The table is read by the number of clues shown. With the single entry 5, one clue gives 5
// points, and two or three clues find no entry and give 0. The answer still counts as right and
// flashes so.
TEST(TreIndizi, ShortPointsTableGivesZeroForMissingEntries) {
  const struct {
    int wrongFirst;
    int points;
  } cases[] = {{0, 5}, {1, 0}, {2, 0}};
  for (const auto& c : cases) {
    TreIndiziWorld w(Entries(1), {{"pointsPerClueCount", {5}}});
    w.Start();
    for (int i = 0; i < c.wrongFirst; ++i) w.Submit("no");
    w.Submit("Risposta 0");
    EXPECT_EQ(w.game->currentScore, c.points) << c.wrongFirst;
    EXPECT_EQ(w.FieldColour(), kRight);
  }
}

TEST(TreIndizi, EntryWithoutAcceptedAnswersJudgesWrongAndKeepsTheText) {
  eng::LogCapture log;
  TreIndiziWorld w(json::array({Entry("Vuota", json::array()), Entry("Piena", {"sì"})}));
  w.Start();
  w.Submit("qualcosa");
  EXPECT_EQ(w.FieldColour(), kWrong);
  // A wrong answer normally clears the field. Here the text stays, as the entry has nothing it
  // could be matched against.
  EXPECT_EQ(w.Field(), "qualcosa");
  EXPECT_EQ(w.CluesShown(), 2);
  EXPECT_TRUE(log.Contains(
      "[TreIndiziController] Una voce non ha risposte accettate: ogni risposta conta come sbagliata."));
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.Field(), "qualcosa") << "no first answer to show";
  EXPECT_TRUE(w.Input()->IsFocused()) << "typing can go on";
  // These are the second and third wrong answers. They are added to the text still in the field,
  // which makes no difference as nothing can match.
  w.Submit("x");
  w.Submit("y");
  EXPECT_EQ(w.game->currentScore, 0);
  w.StepSeconds(1.5);
  EXPECT_EQ(w.Clue1(), "Piena: primo") << "the item ends after the third clue as usual";
}

}  // namespace
}  // namespace quiztest
