// Dozod Ededez played through a scene file: the first arrangement never
// right, moves with the rows' arrows, scoring with the perfect-order bonus,
// the right order shown on request, and items that break the data rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "quiz/linea_giusta_controller.h"
#include "tests/quiz/game_world.h"

namespace quiztest {
namespace {

const std::string kPage = "Canvas/Game/Page/";
const std::vector<std::string> kABCD{"A", "B", "C", "D"};
// These two repeat the colours that LineaScene writes into the rows and labels, so they have to
// change together. Neither is white, so a reset to plain white instead of the scene's own colour
// would show.
const eng::Color kRowNeutral{0.1f, 0.1f, 0.2f, 1};
const eng::Color kLabelNeutral{0.95f, 0.95f, 0.95f, 1};

json Entry(const std::string& prompt, const std::vector<std::string>& order) {
  return {{"prompt", prompt}, {"correctOrder", order}};
}

std::string RowPath(int i) { return kPage + "Rows/Row" + std::to_string(i); }

// Rows and texts are set separately so that their counts can differ. `fields` is laid over the
// game component's own fields and wins where both have a key.
struct LineaOptions {
  json entries = json::array({Entry("Ordina", kABCD)});
  json fields = json::object();
  int rows = 4;
  int labelFeedbackRow = -1;  // this row shows the verdict on its label and border
};

//   Canvas/Game      CanvasGroup, LineaGiustaController
//     Intro/Start
//     Page           TimerBox/Timer, Prompt, Confirm,
//                    Rows/Row<i> (Image) with Label, Border, Up, Down
json LineaScene(const LineaOptions& o) {
  // Filled in the same loop: the objects themselves, and the game's records that refer to them by
  // path. Both must keep the same order, since row i of the game is Row<i> on screen.
  json rowNodes = json::array();
  json rowFields = json::array();
  for (int i = 0; i < o.rows; ++i) {
    const std::string path = RowPath(i);
    auto button = [](const std::string& name, float x) {
      return Node(name, json::array({Rect({x, 0.5f}, {60, 60}), Component("Image"), Component("Button")}));
    };
    // Border covers the whole row, so it is kept out of pointer hits and the presses reach the
    // arrows.
    rowNodes.push_back(Node(
        "Row" + std::to_string(i),
        json::array({Rect({0.5f, 0.3f + 0.12f * i}, {800, 70}), Component("Image", {{"color", {0.1f, 0.1f, 0.2f, 1}}})}),
        json::array({Node("Label", json::array({Stretch(), Component("Label", {{"color", {0.95f, 0.95f, 0.95f, 1}}})})),
                     Node("Border", json::array({Stretch(), Component("Image", {{"raycastTarget", false}})})),
                     button("Up", 0.85f), button("Down", 0.95f)})));
    // The default labelFeedbackRow of -1 matches no index, so then every row gets type 0.
    rowFields.push_back({{"type", i == o.labelFeedbackRow ? 1 : 0},
                         {"background", path},
                         {"label", path + "/Label"},
                         {"border", path + "/Border"},
                         {"upButton", path + "/Up"},
                         {"downButton", path + "/Down"}});
  }
  json page = Node("Page", json::array({Stretch()}),
                   json::array({Node("TimerBox", json::array({Rect({0.9f, 0.08f}, {200, 80})}),
                                     json::array({Node("Timer", json::array({Stretch(), Component("Label")}))})),
                                Node("Prompt", json::array({Rect({0.5f, 0.15f}, {1000, 80}), Component("Label")})),
                                Node("Rows", json::array({Stretch()}), rowNodes),
                                Node("Confirm", json::array({Rect({0.5f, 0.92f}, {300, 70}), Component("Image"),
                                                             Component("Button")}))}));
  // The page starts hidden with the intro in front; the game opens it through gamePanel.
  page["active"] = false;
  json game = Component("LineaGiustaController", {{"entries", o.entries},
                                                  {"randomOrder", false},
                                                  {"introPanel", "Canvas/Game/Intro"},
                                                  {"gamePanel", "Canvas/Game/Page"},
                                                  {"timerLabel", kPage + "TimerBox/Timer"},
                                                  {"promptText", kPage + "Prompt"},
                                                  {"rows", rowFields},
                                                  {"confirmButton", kPage + "Confirm"}});
  // Overwrites key by key, so {"randomOrder", true} replaces the false above and the rest stays.
  game.update(o.fields);
  return QuizGameSceneFile("LineaGiustaController", std::move(game), std::move(page));
}

class LineaWorld : public GameWorld {
 public:
  explicit LineaWorld(const LineaOptions& o = {}) : GameWorld("LineaGiustaTest", LineaScene(o)), rows(o.rows) {
    game = Get<quiz::LineaGiustaController>("Canvas/Game");
  }
  // Init comes first, then a frame, then a real click on Start, whose binding calls StartGame.
  // Tests that must not let a frame pass call the game directly instead.
  void Start() {
    game->Init();
    Step();
    Click("Canvas/Game/Intro/Start");
  }
  // Reads what is on screen. The game's own CurrentOrder can differ from it once the right order
  // has been revealed.
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (int i = 0; i < rows; ++i) texts.push_back(Text(RowPath(i) + "/Label"));
    return texts;
  }
  void Up(int i) { Click(RowPath(i) + "/Up"); }
  void Down(int i) { Click(RowPath(i) + "/Down"); }
  void Confirm() { Click(kPage + "Confirm"); }
  eng::Color RowColour(int i) const { return ImageColour(RowPath(i)); }
  // Puts the rows into `target` with the arrows, as a player would.
  void Arrange(const std::vector<std::string>& target) {
    // Places one row at a time from the top, so rows above i are already final. `target` must hold
    // the very texts on the rows, since the search stops only at a match. From D, A, B, C three
    // clicks do it: A, then B, then C moves up past D.
    for (int i = 0; i < rows; ++i) {
      // Read again for each row, because the moves for the row before have shifted the texts.
      auto labels = Labels();
      int from = i;
      while (labels[from] != target[i]) ++from;
      for (; from > i; --from) Up(from);
    }
    ASSERT_EQ(Labels(), target);
  }

  int rows;
  quiz::LineaGiustaController* game = nullptr;
};

TEST(LineaGiusta, FirstArrangementIsNeverTheRightOrder) {
  // Four different texts, four with a repeated one, and just two, where a single wrong arrangement
  // exists.
  const std::vector<std::vector<std::string>> orders{kABCD, {"A", "A", "B", "C"}, {"X", "Y"}};
  for (const auto& order : orders) {
    eng::Random::Seed(7);
    LineaOptions o;
    o.rows = static_cast<int>(order.size());
    o.entries = json::array();
    for (int i = 0; i < 200; ++i) o.entries.push_back(Entry("Ordina", order));
    LineaWorld w(o);
    w.Start();
    std::vector<std::vector<std::string>> seen;
    for (int i = 0; i < 200; ++i) {
      // Compared as texts, so swapping the two A's still counts as the right order and must not
      // turn up.
      EXPECT_NE(w.Labels(), order) << "item " << i;
      EXPECT_EQ(w.game->CurrentOrder(), w.Labels());
      if (std::find(seen.begin(), seen.end(), w.Labels()) == seen.end()) seen.push_back(w.Labels());
      // Moves on without confirming, so no delay has to be waited out.
      w.game->ShowNextEntry();
    }
    // All arrangements less the right one: 4! - 1 = 23 for different texts, 4! / 2! - 1 = 11 with
    // one pair, 2! - 1 = 1 for two texts. Finding that many shows that the shuffle leaves none
    // out.
    const size_t arrangements = order.size() == 4 ? (order[0] == order[1] ? 11 : 23) : 1;
    EXPECT_EQ(seen.size(), arrangements) << "every wrong arrangement turns up";
  }
}

TEST(LineaGiusta, ItemWithoutTwoDifferentTextsIsShownUnshuffled) {
  // None of these has a wrong arrangement, so shuffling until the order differs would go on for
  // ever.
  const std::vector<std::vector<std::string>> orders{{"A", "A", "A", "A"}, {"A"}, {}};
  for (const auto& order : orders) {
    eng::LogCapture log;
    LineaOptions o;
    o.rows = static_cast<int>(order.size());
    o.entries = json::array({Entry("Tutto uguale", order)});
    LineaWorld w(o);
    w.Start();  // must return
    EXPECT_EQ(w.Labels(), order);
    EXPECT_TRUE(log.Contains("[LineaGiustaController] La sequenza \"Tutto uguale\" non ha almeno due testi diversi: "
                             "viene mostrata senza mescolarla."));
    w.Confirm();
    // The order shown is already right, so confirming earns the rows and the bonus: 4 + 2 = 6 for
    // four equal texts and 1 + 2 = 3 for one. With no rows nothing is wrong, but the bonus is
    // withheld too.
    const int expected = order.empty() ? 0 : static_cast<int>(order.size()) + 2;
    EXPECT_EQ(w.game->currentScore, expected) << order.size() << " rows; zero rows earn no bonus";
  }
}

TEST(LineaGiusta, ScoresRightRowsAndThePerfectBonus) {
  const struct {
    json fields;
    bool arrange;
  } cases[] = {
      {json::object(), true},
      {json::object(), false},
      {{{"pointsPerCorrectPosition", 3}, {"perfectSequenceBonus", 5}}, true},
      {{{"pointsPerCorrectPosition", 3}, {"perfectSequenceBonus", 5}}, false},
  };
  for (const auto& c : cases) {
    // The same seed for each case gives the same first arrangement, so the cases differ just in
    // points and in arranging.
    eng::Random::Seed(11);
    LineaOptions o;
    o.fields = c.fields;
    // One row shows its verdict on label and border while the others use the background, so both
    // kinds are checked in one scene.
    o.labelFeedbackRow = 2;
    LineaWorld w(o);
    w.Start();
    if (c.arrange) w.Arrange(kABCD);
    w.Confirm();
    // The fallbacks 1 and 2 are the game's own defaults, which the cases with empty fields rely
    // on.
    const int perRow = c.fields.value("pointsPerCorrectPosition", 1);
    const int bonus = c.fields.value("perfectSequenceBonus", 2);
    int right = 0;
    for (int i = 0; i < 4; ++i) {
      const bool isRight = w.Labels()[i] == kABCD[i];
      // A bool adds as 0 or 1, so this counts the right rows.
      right += isRight;
      const eng::Color verdict = isRight ? kRight : kWrong;
      if (i == 2) {
        EXPECT_EQ(w.LabelColour(RowPath(i) + "/Label"), verdict);
        EXPECT_EQ(w.ImageColour(RowPath(i) + "/Border"), verdict);
        EXPECT_EQ(w.RowColour(i), kRowNeutral) << "a label-feedback row keeps its background";
      } else {
        EXPECT_EQ(w.RowColour(i), verdict);
        EXPECT_EQ(w.LabelColour(RowPath(i) + "/Label"), kLabelNeutral);
      }
    }
    if (c.arrange) {
      EXPECT_EQ(right, 4);
    } else {
      EXPECT_LT(right, 4) << "confirming the first arrangement never earns the bonus";
    }
    // With 3 points and a bonus of 5 a perfect order gives 4 * 3 + 5 = 17, while two right rows
    // give 6 and no bonus.
    EXPECT_EQ(w.game->currentScore, right * perRow + (right == 4 ? bonus : 0));
    EXPECT_EQ(w.Labels(), w.game->CurrentOrder()) << "the right order is not revealed";
  }
}

TEST(LineaGiusta, ArrowsMoveTextsAndStopAtTheEdges) {
  eng::Random::Seed(3);
  LineaWorld w;
  w.Start();
  EXPECT_FALSE(w.Interactable(RowPath(0) + "/Up"));
  EXPECT_FALSE(w.Interactable(RowPath(3) + "/Down"));
  EXPECT_TRUE(w.Interactable(RowPath(0) + "/Down"));
  EXPECT_TRUE(w.Interactable(RowPath(3) + "/Up"));
  const auto before = w.Labels();
  // Both arrows are off at the edges, so these clicks must change nothing.
  w.Up(0);
  w.Down(3);
  EXPECT_EQ(w.Labels(), before) << "the column does not wrap";
  // Swaps rows 1 and 2. The later Up(3) swaps rows 2 and 3, so the text that began in row 1 ends
  // in row 3; the expected list follows the same two swaps.
  w.Down(1);
  auto expected = before;
  std::swap(expected[1], expected[2]);
  EXPECT_EQ(w.Labels(), expected);
  w.Up(3);
  std::swap(expected[2], expected[3]);
  EXPECT_EQ(w.Labels(), expected);
  EXPECT_EQ(w.RowColour(1), kRowNeutral) << "moves change no colours";
  EXPECT_EQ(w.game->currentScore, 0) << "nor scores";
}

TEST(LineaGiusta, InputDuringTheDelayIsIgnored) {
  eng::Random::Seed(5);
  LineaOptions o;
  o.entries = json::array({Entry("Uno", kABCD), Entry("Due", kABCD)});
  LineaWorld w(o);
  w.Start();
  w.Confirm();
  // Taken after the first confirmation, so any later change comes from input during the delay.
  const int score = w.game->currentScore;
  const auto labels = w.Labels();
  w.Confirm();
  // Both moves would be legal while the item is open, so the unchanged labels are down to the lock
  // and not to the edges.
  w.Down(0);
  w.Up(3);
  EXPECT_EQ(w.game->currentScore, score);
  EXPECT_EQ(w.Labels(), labels);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(w.Interactable(RowPath(i) + "/Up"));
    EXPECT_FALSE(w.Interactable(RowPath(i) + "/Down"));
  }
  EXPECT_FALSE(w.Interactable(kPage + "Confirm"));
  w.StepSeconds(2);
  EXPECT_EQ(w.Text(kPage + "Prompt"), "Due");
  EXPECT_TRUE(w.Interactable(kPage + "Confirm"));
  EXPECT_EQ(w.RowColour(0), kRowNeutral) << "the next item starts neutral";
}

TEST(LineaGiusta, RestartDuringTheDelayBeginsWithItsOwnFirstItem) {
  LineaOptions o;
  o.entries = json::array({Entry("Uno", kABCD), Entry("Due", kABCD)});
  LineaWorld w(o);
  w.Start();
  w.Confirm();
  // Stops partway through the delay, with the step to "Due" still pending.
  w.StepSeconds(1);
  w.game->Init();
  // Called directly, right after Init, so that no frame passes between the two runs.
  w.game->StartGame();
  EXPECT_EQ(w.Text(kPage + "Prompt"), "Uno");
  // Long enough for the rest of the old delay to run out, so a leftover step would have shown
  // "Due" by now.
  w.StepSeconds(2);
  EXPECT_EQ(w.Text(kPage + "Prompt"), "Uno") << "the old run's delay must not move the new run on";
}

// The verdict colours of the rows come off with the next item: backgrounds,
// and labels and borders of rows that show the verdict there.
TEST(LineaGiusta, NextItemPutsEveryRowColourBack) {
  LineaOptions o;
  o.entries = json::array({Entry("Uno", kABCD), Entry("Due", kABCD)});
  o.labelFeedbackRow = 2;
  LineaWorld w(o);
  // The scene sets no border colour, so the neutral one is read before any verdict.
  const eng::Color borderNeutral = w.ImageColour(RowPath(2) + "/Border");
  w.Start();
  w.Confirm();
  const auto label = [&](int i) { return w.Get<eng::Label>(RowPath(i) + "/Label")->color; };
  // These checks make sure that the verdict did paint the parts. Without them the test would also
  // pass if no colour had changed at all.
  ASSERT_NE(label(2), kLabelNeutral) << "the label row shows its verdict on the label";
  ASSERT_NE(w.ImageColour(RowPath(2) + "/Border"), borderNeutral);
  ASSERT_NE(w.RowColour(0), kRowNeutral);
  w.StepSeconds(2);
  ASSERT_EQ(w.Text(kPage + "Prompt"), "Due");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(w.RowColour(i), kRowNeutral) << "row " << i;
    EXPECT_EQ(label(i), kLabelNeutral) << "row " << i;
  }
  EXPECT_EQ(w.ImageColour(RowPath(2) + "/Border"), borderNeutral);
}

TEST(LineaGiusta, CountdownEndingDuringTheDelayShowsNoNextItem) {
  LineaOptions o;
  o.entries = json::array({Entry("Uno", kABCD), Entry("Due", kABCD)});
  o.fields = {{"gametime", 1}};
  LineaWorld w(o);
  w.Start();
  w.StepSeconds(0.5);
  // Confirmed at about 0.5 seconds of a one-second game, so the countdown ends within the delay.
  w.Confirm();
  // Brings the total to about 3 seconds, past the end of the delay as well, so "Uno" still showing
  // means that the step was dropped.
  w.StepSeconds(2.5);
  EXPECT_EQ(w.Text(kPage + "Prompt"), "Uno");
  EXPECT_FALSE(w.game->IsActive());
}

TEST(LineaGiusta, ShowCorrectAnswerKeepsThePlayersOrder) {
  eng::Random::Seed(9);
  LineaWorld w;
  w.game->Init();
  w.Step();
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.Labels(), (std::vector<std::string>{"", "", "", ""})) << "nothing before the first item";
  EXPECT_EQ(w.RowColour(0), kRowNeutral);

  w.Click("Canvas/Game/Intro/Start");
  // Moves a text so that the order to be kept is one the player has made.
  w.Down(0);
  const auto players = w.game->CurrentOrder();
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.Labels(), kABCD);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.RowColour(i), kRight);
  // The reveal changes the labels and colours but not the order held by the game, which is the one
  // judged later.
  EXPECT_EQ(w.game->CurrentOrder(), players);
  EXPECT_EQ(w.game->currentScore, 0);
  w.Confirm();
  int right = 0;
  // For B, A, C, D two rows match, so the score is 2 without the bonus, although the screen showed
  // A, B, C, D at the time.
  for (int i = 0; i < 4; ++i) right += players[i] == kABCD[i];
  EXPECT_EQ(w.game->currentScore, right + (right == 4 ? 2 : 0)) << "judged on the player's order";
}

TEST(LineaGiusta, TextsAndRowsOfDifferentCounts) {
  const struct {
    std::vector<std::string> order;
    int rows;
  } cases[] = {{{"A", "B", "C"}, 4}, {{"A", "B", "C", "D", "E"}, 4}};
  // One text too few and one too many for the four rows.
  for (const auto& c : cases) {
    eng::LogCapture log;
    eng::Random::Seed(13);
    LineaOptions o;
    o.rows = c.rows;
    o.entries = json::array({Entry("Storta", c.order)});
    LineaWorld w(o);
    w.Start();
    EXPECT_TRUE(log.Contains("[LineaGiustaController] La sequenza \"Storta\" ha " + std::to_string(c.order.size()) +
                             " testi ma le righe sono 4: le righe senza testo restano vuote e contano come "
                             "sbagliate."));
    // The rows that hold a text: 3 of 4 in the first case and 4 in the second, where the fifth
    // text has no row.
    const int filled = std::min<int>(c.rows, static_cast<int>(c.order.size()));
    const auto before = w.Labels();
    if (filled < c.rows) {
      EXPECT_EQ(before[3], "") << "a row without a text is empty";
      EXPECT_FALSE(w.Interactable(RowPath(2) + "/Down")) << "no move into the empty row";
      EXPECT_FALSE(w.Interactable(RowPath(3) + "/Up"));
    }
    // Row 2 or row 3, the last one with a text. Below it lies an empty row or the edge, so the
    // move must do nothing.
    w.Down(filled - 1);
    EXPECT_EQ(w.Labels(), before) << "moves stay within range";
    // Revealed before confirming, so the score must still come from CurrentOrder and not from the
    // labels.
    w.game->ShowCorrectAnswer();
    w.Confirm();
    int right = 0;
    for (int i = 0; i < filled; ++i) right += w.game->CurrentOrder()[i] == c.order[i];
    // The bonus needs every row right, not every text. With three texts at most 3 of 4 rows can be
    // right, so it is out of reach.
    EXPECT_EQ(w.game->currentScore, right + (right == c.rows ? 2 : 0));
    if (filled < c.rows) {
      EXPECT_EQ(w.RowColour(3), kWrong) << "a row without a text counts as wrong";
    }
  }
}

TEST(LineaGiusta, EmptyListIgnoresConfirmationsAndMoves) {
  LineaOptions o;
  o.entries = json::array();
  LineaWorld w(o);
  w.Start();
  // There is no current item, so confirming, moving and revealing have nothing to work on. The
  // empty list doesn't close the game either.
  w.Confirm();
  w.Down(0);
  w.game->ShowCorrectAnswer();
  EXPECT_EQ(w.game->currentScore, 0);
  EXPECT_EQ(w.RowColour(0), kRowNeutral);
  EXPECT_TRUE(w.game->IsActive());
}

TEST(LineaGiusta, ClosesWhenTheItemsAreUsedUp) {
  LineaOptions o;
  o.entries = json::array({Entry("Uno", kABCD), Entry("Due", {"1", "2", "3", "4"})});
  // Either item may come first; the test confirms whatever is shown and doesn't look at the score.
  o.fields = {{"randomOrder", true}};
  LineaWorld w(o);
  w.Start();
  w.Confirm();
  w.StepSeconds(2);
  w.Confirm();
  // After the last item the delay ends in a timer at zero instead of a new item, and the game
  // closes within the 1.5 seconds that follow.
  w.StepSeconds(2);
  EXPECT_EQ(w.Text(kPage + "TimerBox/Timer"), "00:00");
  w.StepSeconds(1.5);
  EXPECT_FALSE(w.game->IsActive());
}

}  // namespace
}  // namespace quiztest
