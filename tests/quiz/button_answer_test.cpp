// The answer button on its own: verdict colours by feedback type, reset,
// click forwarding and the interactable switch, through real clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/quiz/zuziz_test_scene.h"

namespace quiztest {
namespace {

using Talvorin::UI::ButtonAnswer;

// A snapshot of the three parts a verdict can paint. Whole looks are compared, so a part that
// should have been left alone is checked as strictly as a painted one. The brace lists in the
// tests rely on the order background, border, text.
struct Look {
  eng::Color background, border, text;
};
Look LookOf(const ZuzizWorld& w, int i) { return {w.Background(i), w.Border(i), w.TextColour(i)}; }
void ExpectLook(const Look& got, const Look& want, const std::string& what) {
  EXPECT_EQ(got.background, want.background) << what << ": background";
  EXPECT_EQ(got.border, want.border) << what << ": border";
  EXPECT_EQ(got.text, want.text) << what << ": text";
}

// A scene whose game never starts, so only the tests touch the buttons.
SceneOptions ButtonsOnly(ButtonAnswer::FeedbackType type) {
  SceneOptions o;
  o.questions = json::array();
  o.answerButton = {{"feedbackType", static_cast<int>(type)}};
  return o;
}

// The game page on, which wakes the buttons.
struct ButtonsWorld : ZuzizWorld {
  // The base class is built first, so Find already has a loaded scene to search.
  explicit ButtonsWorld(const SceneOptions& o) : ZuzizWorld(o) { Find("Canvas/Game/Page")->SetActive(true); }
};

TEST(ButtonAnswer, VerdictsColourThePartsTheirTypeNames) {
  using FT = ButtonAnswer::FeedbackType;
  // Grey differs from kRight, kWrong and kNeutral, so a part left alone can't be mistaken for one
  // painted or reset.
  const eng::Color grey{0.2f, 0.2f, 0.2f, 1};
  // Background paints one part, Label paints border and text together. The two-letter rows show
  // that the last verdict wins: "wc" ends right, "cw" ends wrong. A type that is neither paints
  // nothing.
  const struct {
    FT type;
    const char* steps;  // c = ShowCorrect, w = ShowWrong
    Look look;          // parts start grey, so untouched parts stay grey
  } cases[] = {
      {FT::Background, "c", {kRight, grey, grey}},
      {FT::Background, "w", {kWrong, grey, grey}},
      {FT::Background, "wc", {kRight, grey, grey}},
      {FT::Label, "c", {grey, kRight, kRight}},
      {FT::Label, "w", {grey, kWrong, kWrong}},
      {FT::Label, "wc", {grey, kRight, kRight}},
      {FT::Label, "cw", {grey, kWrong, kWrong}},
      {static_cast<FT>(7), "cw", {grey, grey, grey}},  // set by code: a scene file cannot hold it
  };
  for (const auto& c : cases) {
    // For type 7 this is false, so the scene loads as Background and the assignment to b->type
    // puts 7 in afterwards. For the two named types that assignment repeats what the scene already
    // set.
    const bool named = c.type == FT::Background || c.type == FT::Label;
    ButtonsWorld w(ButtonsOnly(named ? c.type : FT::Background));
    ButtonAnswer* b = w.Answer(0);
    b->type = c.type;
    // Done after waking, so whatever colours loading left are gone and grey means untouched since
    // this point.
    b->background->color = b->border->color = b->label->color = grey;
    for (const char* s = c.steps; *s; ++s) *s == 'c' ? b->ShowCorrect() : b->ShowWrong();
    ExpectLook(LookOf(w, 0), c.look, std::string("type ") + std::to_string(static_cast<int>(c.type)) + " " + c.steps);
    EXPECT_TRUE(w.AnswerInteractable(0)) << "verdicts leave the interactable state";
  }
}

TEST(ButtonAnswer, ResetBringsAllPartsBackToNeutralAndInteractable) {
  for (auto type : {ButtonAnswer::FeedbackType::Background, ButtonAnswer::FeedbackType::Label}) {
    ButtonsWorld w(ButtonsOnly(type));
    ButtonAnswer* b = w.Answer(0);
    // Unlike the default white, so the reset has to read the field to pass.
    b->neutralColor = {0.9f, 0.9f, 0.5f, 1};
    // Painted by hand because ShowCorrect leaves the background alone for the Label type. The
    // reset must clear all three parts whatever the type.
    b->background->color = kWrong;
    b->ShowCorrect();
    b->SetInteractable(false);
    b->ResetState();
    ExpectLook(LookOf(w, 0), {b->neutralColor, b->neutralColor, b->neutralColor}, "after reset");
    EXPECT_TRUE(w.AnswerInteractable(0));
  }
}

TEST(ButtonAnswer, ColoursAreConfigurable) {
  SceneOptions o = ButtonsOnly(ButtonAnswer::FeedbackType::Background);
  // Written to the scene data, so the colours also pass through loading. Both differ from the
  // default verdict colours.
  o.answerButton["correctColor"] = {0, 0, 1, 1};
  o.answerButton["wrongColor"] = {1, 0, 1, 1};
  ButtonsWorld w(o);
  w.Answer(0)->ShowCorrect();
  w.Answer(1)->ShowWrong();
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(w.Background(0), (eng::Color{0, 0, 1, 1}));
  EXPECT_EQ(w.Background(1), (eng::Color{1, 0, 1, 1}));
}

TEST(ButtonAnswer, ClickRaisesClickedWithItselfUntilMadeNonInteractable) {
  ButtonsWorld w(ButtonsOnly(ButtonAnswer::FeedbackType::Background));
  ButtonAnswer* b = w.Answer(2);
  std::vector<ButtonAnswer*> clicked;
  auto listening = b->Clicked.Connect([&](ButtonAnswer* a) { clicked.push_back(a); });
  w.Step();
  w.ClickAnswer(2);
  EXPECT_EQ(clicked, std::vector<ButtonAnswer*>{b});

  // Five clicks are made in this test and three arrive: the first, the one after ResetState and
  // the one after SetInteractable(true). The two made while the button is off are dropped, not
  // kept for later.
  b->SetInteractable(false);
  w.ClickAnswer(2);
  EXPECT_EQ(clicked.size(), 1u);
  b->ResetState();
  w.ClickAnswer(2);
  b->SetInteractable(false);
  w.ClickAnswer(2);
  b->SetInteractable(true);
  w.ClickAnswer(2);
  EXPECT_EQ(clicked.size(), 3u);

}

TEST(ButtonAnswer, ClickWithoutSubscribersDoesNothing) {
  ButtonsWorld w(ButtonsOnly(ButtonAnswer::FeedbackType::Background));
  eng::Destroy(w.game);  // the game's handler goes with it
  w.Step();
  // Capturing starts here, so anything logged by loading or by the destruction stays out of the
  // check.
  eng::LogCapture log;
  w.ClickAnswer(1);
  EXPECT_TRUE(log.Entries().empty());
  // With nobody listening the button neither paints nor locks itself; both are left to whoever
  // handles Clicked.
  EXPECT_EQ(w.Background(1), kNeutral);
  EXPECT_TRUE(w.AnswerInteractable(1));
}

TEST(ButtonAnswer, TextGoesOnTheLabel) {
  ButtonsWorld w(ButtonsOnly(ButtonAnswer::FeedbackType::Background));
  w.Answer(3)->SetText("Barùmini");
  EXPECT_EQ(w.AnswerText(3), "Barùmini");
}

TEST(ButtonAnswer, MissingPartsAreSkippedWithOneWarningEach) {
  // Created before the world, so warnings from loading and waking would be counted too.
  eng::LogCapture log;
  SceneOptions o = ButtonsOnly(ButtonAnswer::FeedbackType::Label);
  o.answerButton["border"] = nullptr;
  o.answerButton["label"] = nullptr;
  ButtonsWorld w(o);
  ButtonAnswer* b = w.Answer(0);
  // Four calls in a row meet the unassigned parts, yet the exact comparison below allows one line
  // for label and one for border, in that order.
  b->ShowCorrect();
  b->ShowWrong();
  b->SetText("x");
  b->ResetState();
  EXPECT_EQ(w.Background(0), kNeutral);
  const std::vector<std::string> once = {
      "[ButtonAnswer] riferimento \"label\" non assegnato: il passo che lo usa viene saltato.",
      "[ButtonAnswer] riferimento \"border\" non assegnato: il passo che lo usa viene saltato.",
  };
  EXPECT_EQ(log.Warnings(), once);
}

TEST(ButtonAnswer, WithoutAnEngineButtonWarnsOnce) {
  eng::LogCapture log;
  eng::Engine engine;
  eng::Object* o = engine.scenes().CreateScene("Bare").CreateRoot("Answer");
  // Added by code to a bare object, so there is no engine Button beside it for the two calls below
  // to switch.
  auto* b = o->AddComponent<ButtonAnswer>();
  b->SetInteractable(false);
  b->ResetState();
  // Counts this one line and not the whole log, since the test assigns no label, border or
  // background either.
  EXPECT_EQ(log.Count("[ButtonAnswer] nessun Button sullo stesso oggetto: il passo che lo usa viene saltato."), 1);
}

}  // namespace
}  // namespace quiztest
