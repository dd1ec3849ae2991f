#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/utf8.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

class UiLabel : public uitest::UiTest {
 protected:
  // 200x100 centred on the canvas: its own space runs from (-100, -50).
  Object* host = MakeHost();
  // Must stay declared after host: members are initialised in declaration order, and this
  // initialiser uses host. The canvas that MakeHost needs belongs to the base class, so it already
  // exists.
  Label* label = host->AddComponent<Label>();

  Object* MakeHost() {
    Object* o = canvas->CreateChild("Label");
    o->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    return o;
  }
};

}  // namespace

// Versions are compared with the one read at the start, so the test does not rely on the number a
// fresh label begins with.
TEST_F(UiLabel, EveryWriteCountsAsAChange) {
  const uint64_t start = label->TextVersion();
  label->SetText("Ciao");
  label->SetText("Ciao");
  EXPECT_EQ(label->TextVersion(), start + 2) << "writing the same text is still a write";
  label->color = {1, 0, 0, 1};
  label->fontSize = 40;
  EXPECT_EQ(label->TextVersion(), start + 2) << "style changes are not text writes";
}

TEST_F(UiLabel, BoundsFollowTheAlignment) {
  label->SetText("abcd");  // 4 x 0.55 x 20 = 44 wide, 1.2 x 20 = 24 high
  label->fontSize = 20;
  // With a 200x100 box from (-100, -50) and a 44x24 text, right alignment starts at 100 - 44 = 56,
  // bottom at 50 - 24 = 26, and the middle at -22 and -12.
  struct Case {
    TextAlignment alignment;
    Vec2 min;
  } cases[] = {
      {TextAlignment::TopLeft, {-100, -50}},     {TextAlignment::TopRight, {56, -50}},
      {TextAlignment::MiddleCentre, {-22, -12}}, {TextAlignment::MiddleLeft, {-100, -12}},
      {TextAlignment::BottomCentre, {-22, 26}},  {TextAlignment::BottomRight, {56, 26}},
  };
  for (const Case& c : cases) {
    label->alignment = c.alignment;
    EXPECT_EQ(label->TextBounds(), (Rect{c.min.x, c.min.y, 44, 24})) << static_cast<int>(c.alignment);
  }
  label->alignment = TextAlignment::MiddleCentre;
  // The canvas centre is at (640, 360) on the default screen, so the text starts at (640 - 22, 360
  // - 12). On the doubled screen the centre is (1280, 720) and the text 88x48, which gives (1236,
  // 696).
  EXPECT_EQ(label->ScreenTextBounds(), (Rect{618, 348, 44, 24}));
  engine.screenSize = {2560, 1440};
  EXPECT_EQ(label->ScreenTextBounds(), (Rect{1236, 696, 88, 48})) << "scaled with the canvas";
}

TEST_F(UiLabel, ApproximationWrapsAtTheRectWidth) {
  struct Case {
    const char* text;
    float wrapWidth;
    Vec2 size;
  } cases[] = {
      {"", 0, {0, 0}},
      {"aaaa bbbb", 0, {99, 24}},
      {"aaaa bbbb", 50, {44, 48}},          // four characters fit a line
      {"aaaaaaaaaa", 50, {44, 72}},         // a long word breaks inside itself
      {"uno\ndue tre", 0, {77, 48}},
      {"àèìòù", 0, {55, 24}},               // code points, not bytes
  };
  for (const Case& c : cases) {
    const Vec2 size = ApproximateTextSize(c.text, {20, false, c.wrapWidth});
    EXPECT_NEAR(size.x, c.size.x, 1e-3) << c.text << " at " << c.wrapWidth;
    EXPECT_NEAR(size.y, c.size.y, 1e-3) << c.text << " at " << c.wrapWidth;
  }

  label->fontSize = 20;
  label->SetText("aaaa bbbb cccc dddd eeee");
  label->wrap = true;
  // A fourth word would make 19 characters, 209 wide, so the line breaks after the third: 14 x 11
  // = 154. On one line all 24 characters take 264.
  EXPECT_EQ(label->TextBounds().Size(), (Vec2{154, 48})) << "three words (14 of 18 characters) fit 200 wide";
  label->wrap = false;
  EXPECT_EQ(label->TextBounds().Size(), (Vec2{264, 24})) << "unwrapped text overflows";
}

// Best fit in the 200x100 box with the approximation (0.55 x size a code
// point, 1.2 x size a line): the largest whole size at which the text fits
// without a word broken, the authored size when it fits, the minimum when
// nothing does.
TEST_F(UiLabel, BestFitTakesTheLargestSizeThatFitsWithoutBreakingAWord) {
  // Ten letters are 220 wide at 40, 203.5 at 37 and 198 at 36, so 36 is drawn. The six short words
  // go two to a line at 27, three lines being 97.2 high; at 28 they would be 100.8 and miss the
  // 100 limit. Unwrapped, 19 characters take 198.55 at 19 and 209 at 20. Forty letters still need
  // 220 at the minimum of 10, which is drawn regardless. A minimum above the authored size does
  // not enlarge the text.
  struct Case {
    const char* name;
    const char* text;
    bool bestFit;
    bool wrap;
    float minFontSize;
    float drawn;
  } cases[] = {
      {"fits as authored", "abcd", true, true, 10, 40},
      {"a word too wide at 40 shrinks, not splits", "abcdefghij", true, true, 10, 36},
      {"two words wrap at the space", "aaaaaaaa bbbbbbbb", true, true, 10, 40},
      {"three lines shrink to the box's height", "aaaa bbbb cccc dddd eeee ffff", true, true, 10, 27},
      {"unwrapped, one line across", "aaaa bbbb cccc dddd", true, false, 10, 19},
      {"a word too wide at the minimum", "abcdefghijklmnopqrstuvwxyzabcdefghijklmn", true, true, 10, 10},
      {"the minimum above the authored size", "abcdefghij", true, true, 50, 40},
      {"without best fit", "abcdefghij", false, true, 10, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    label->SetText(c.text);
    label->fontSize = 40;
    label->bestFit = c.bestFit;
    label->wrap = c.wrap;
    label->minFontSize = c.minFontSize;
    EXPECT_FLOAT_EQ(label->DrawnFontSize(), c.drawn);
    // The bounds must come from the size drawn, not the authored one, with the box width as the
    // wrap limit only when wrapping is on.
    EXPECT_EQ(label->TextBounds().Size(), ApproximateTextSize(c.text, {c.drawn, false, c.wrap ? 200.0f : 0}));
  }
  // Sizes from a damaged file: a finite size to draw at, found in bounded time.
  label->SetText("abcdefghij");
  label->wrap = true;
  label->bestFit = true;
  label->fontSize = 1e30f;
  label->minFontSize = -5;
  // A negative minimum still allows shrinking, and the huge authored size ends at the same 36 as
  // the authored 40 did.
  EXPECT_FLOAT_EQ(label->DrawnFontSize(), 36);
  label->minFontSize = std::nanf("");
  EXPECT_FLOAT_EQ(label->DrawnFontSize(), 1e30f) << "no minimum: no shrinking";
}

TEST_F(UiLabel, BestFitIsFoundInScreenPixelsAndDrawnAtThem) {
  label->SetText("abcdefghij");
  label->fontSize = 40;
  label->bestFit = true;
  engine.screenSize = {2560, 1440};  // scale 2: a 400x200 box, an 80 px font
  int calls = 0;
  // Counts calls but returns the approximation's sizes, so the numbers can still be worked out by
  // hand.
  TextMeasure::Of(engine).Install([&](std::string_view text, const TextStyle& style) {
    ++calls;
    return ApproximateTextSize(text, style);
  });
  std::vector<DrawItem> items = BuildDrawList(engine);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].fontSize, 72) << "10 x 0.55 x 72 = 396 fits 400; 73 does not";
  // Read back in canvas units: 72 pixels divided by the scale of 2.
  EXPECT_FLOAT_EQ(label->DrawnFontSize(), 36);
  // The number of calls one fit takes is left open; only its not growing on the second build
  // matters.
  const int measured = calls;
  BuildDrawList(engine);
  EXPECT_EQ(calls, measured) << "an unchanged label is not fitted again";
  label->SetText("abcd");
  EXPECT_FLOAT_EQ(BuildDrawList(engine)[0].fontSize, 80) << "a new text is fitted again";
}

TEST_F(UiLabel, InstalledMeasurerIsUsedAndCached) {
  int calls = 0;
  // Ten units a byte and one font size high: results that the approximation would not give, so the
  // bounds show which measurer was used.
  TextMeasure::Of(engine).Install([&](std::string_view text, const TextStyle& style) {
    ++calls;
    return Vec2{static_cast<float>(text.size()) * 10, style.fontSize};
  });
  label->SetText("abc");
  label->fontSize = 30;
  EXPECT_EQ(label->TextBounds().Size(), (Vec2{30, 30}));
  label->TextBounds();
  EXPECT_EQ(calls, 1) << "unchanged text is not measured again";
  label->SetText("abcdef");
  EXPECT_EQ(label->TextBounds().Size(), (Vec2{60, 30}));
  // Forces a measurement although the text is unchanged. The three calls are the first text, the
  // second text and this one.
  label->ForceMeshUpdate();
  EXPECT_EQ(calls, 3);
  label->SetText("");
  EXPECT_EQ(label->TextBounds().Size(), (Vec2{0, 0})) << "an empty text is not measured";
  EXPECT_EQ(calls, 3);
}

TEST_F(UiLabel, DrawListCarriesScaledTextAndStyle) {
  label->SetText("Punteggio");
  label->fontSize = 24;
  label->bold = true;
  label->alignment = TextAlignment::MiddleRight;
  label->color = {1, 1, 0, 0.5f};
  host->AddComponent<CanvasGroup>()->alpha = 0.5f;
  engine.screenSize = {2560, 1440};
  // The item carries the host's whole rectangle in pixels, not the tight text bounds, so alignment
  // travels with it. The group's alpha multiplies the label's: 0.5 x 0.5 = 0.25. Wrap is never set
  // here, so true is its default.
  std::vector<DrawItem> items = BuildDrawList(engine);
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& t = items[0];
  EXPECT_EQ(t.kind, DrawKind::Text);
  EXPECT_EQ(t.text, "Punteggio");
  EXPECT_EQ(t.rect, (Rect{1080, 620, 400, 200}));
  EXPECT_FLOAT_EQ(t.fontSize, 48);
  EXPECT_TRUE(t.bold);
  EXPECT_TRUE(t.wrap);
  EXPECT_EQ(t.alignment, TextAlignment::MiddleRight);
  EXPECT_EQ(t.color, (Color{1, 1, 0, 0.25f}));

  // Switching off the object and disabling only the component are separate paths, and each must
  // remove the item. The object is switched on again first so that the second check tests the
  // component alone.
  host->SetActive(false);
  EXPECT_TRUE(BuildDrawList(engine).empty());
  host->SetActive(true);
  label->SetEnabled(false);
  EXPECT_TRUE(BuildDrawList(engine).empty());
}

TEST(UiLabelScene, TextAndStyleComeFromTheSceneFile) {
  Engine engine;
  Scene& scene = engine.scenes().LoadSceneFromText("Intro", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 80]},
        {"type": "Label", "text": "Benvenuti", "fontSize": 48, "alignment": 4, "bold": true,
         "color": [0.9, 0.8, 0.1, 1]}]}
    ]}]})",
                                                    "test.json");
  auto* title = scene.Find("Canvas/Title")->GetComponent<Label>();
  EXPECT_EQ(title->Text(), "Benvenuti");
  EXPECT_EQ(title->alignment, TextAlignment::MiddleCentre);
  EXPECT_FLOAT_EQ(title->fontSize, 48);
  // Anchored across the full width at the top with no extra width, so it takes the canvas's 1280
  // and its own 80.
  EXPECT_EQ(title->rectTransform()->WorldRect(), (Rect{0, 0, 1280, 80}));
}

// A huge text (a damaged file, a pasted book) is measured and drawn by its
// start only, so a frame costs no more than a full box.
TEST_F(UiLabel, AHugeTextIsMeasuredAndDrawnByItsStartOnly) {
  std::string huge;
  huge.reserve(10 << 20);
  while (huge.size() < (10u << 20)) huge += "Nùgoro ";
  // Byte lengths of everything handed to the measurer, from the bounds and from the frame alike.
  // Each must equal the length of the drawn start, so one measurement of the whole text fails the
  // test.
  std::vector<size_t> measured;
  TextMeasure::Of(engine).Install([&](std::string_view utf8, const TextStyle& style) {
    measured.push_back(utf8.size());
    return ApproximateTextSize(utf8, style);
  });
  label->SetText(huge);
  EXPECT_EQ(label->Text().size(), huge.size()) << "the text itself is kept whole";
  // A view owns no characters, so its comparisons are all done before the label gets another text
  // below.
  const std::string_view drawn = label->DrawnText();
  EXPECT_EQ(utf8::Count(drawn), Label::kMaxDrawnCodePoints);
  EXPECT_EQ(huge.compare(0, drawn.size(), drawn), 0) << "the start of the text";
  label->TextBounds();
  engine.Step(1.0 / 64);
  ASSERT_FALSE(measured.empty());
  for (size_t n : measured) EXPECT_EQ(n, drawn.size());
  const std::vector<DrawItem> items = BuildDrawList(engine);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, drawn);

  label->SetText("Nùgoro");
  EXPECT_EQ(label->DrawnText(), "Nùgoro") << "a text that fits is drawn whole";
  EXPECT_EQ(BuildDrawList(engine)[0].text, "Nùgoro");
}
