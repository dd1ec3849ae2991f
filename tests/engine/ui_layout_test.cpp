/*
 * Checks where rectangles land for given anchors, pivots, offsets, scales and screen sizes. One
 * table pairs a set of placements with the rectangles expected on three screens, and further tests
 * cover nesting, scale about the pivot and local coordinates. Rectangles are read straight after a
 * field is written, without stepping a frame, so layout must follow the current values. Expected
 * numbers are screen pixels, except for sizes and positions read in local space.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui_test_support.h"

using namespace eng;
namespace {

class UiLayout : public uitest::UiTest {};

struct Placement {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

// Size is the anchor span times the parent's size plus the size given here; the pivot point sits
// at the anchor plus the position. On 1280x720, "bottom-right" starts at 1280 - 10 - 100 = 1170
// and 720 - 20 - 50 = 650, and the insets of "stretched" leave 1240x700 starting at (20, 10).
const std::vector<Placement> kPlacements = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
    {"top-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
    {"bottom-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
    {"top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}},
    {"pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}},
};

struct Screen {
  Vec2 size;
  // Matched to kPlacements by index, so a placement added, removed or moved there needs the same
  // change in every screen's list.
  std::vector<Rect> expected;  // one per placement
};

const std::vector<Screen> kScreens = {
    {{1280, 720},
     {{540, 310, 200, 100}, {10, 20, 100, 50}, {1170, 650, 100, 50}, {20, 10, 1240, 700}, {0, 0, 1280, 80},
      {640, 360, 100, 100}}},
    // Portrait phone: the canvas scale stays 1, stretched layouts narrow.
    {{720, 1280},
     {{260, 590, 200, 100}, {10, 20, 100, 50}, {610, 1210, 100, 50}, {20, 10, 680, 1260}, {0, 0, 720, 80},
      {360, 640, 100, 100}}},
    // Twice the reference: everything doubles.
    {{2560, 1440},
     {{1080, 620, 400, 200}, {20, 40, 200, 100}, {2340, 1300, 200, 100}, {40, 20, 2480, 1400},
      {0, 0, 2560, 160}, {1280, 720, 200, 200}}},
};

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.w, expected.w, 1e-3) << what;
  EXPECT_NEAR(actual.h, expected.h, 1e-3) << what;
}

}  // namespace

TEST_F(UiLayout, RectLayoutTable) {
  for (const Screen& screen : kScreens) {
    engine.screenSize = screen.size;
    for (size_t i = 0; i < kPlacements.size(); ++i) {
      const Placement& p = kPlacements[i];
      Object* o = canvas->CreateChild(p.name);
      auto* rt = o->AddComponent<RectTransform>();
      rt->anchorMin = p.anchorMin;
      rt->anchorMax = p.anchorMax;
      rt->pivot = p.pivot;
      rt->anchoredPosition = p.position;
      rt->sizeDelta = p.size;
      ExpectRect(rt->WorldRect(), screen.expected[i],
                 std::string(p.name) + " at " + std::to_string(int(screen.size.x)) + "x" +
                     std::to_string(int(screen.size.y)));
      Destroy(o);
    }
    // Lets the objects destroyed above go before the next screen's set is created under the same
    // names.
    engine.Step(kDt);
  }
}

// The scale is the width ratio to the power of 1 - match times the height ratio to the power of
// match. For 1080x1920 at 0.5 the ratios are 0.84375 and 2.66667, whose product is 2.25 and whose
// root is 1.5. Match 0 takes the width ratio alone and match 1 the height ratio. A screen without
// width falls back to 1.
TEST(CanvasScale, MatchesWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match, expected;
  } cases[] = {
      {{1280, 720}, 0.5f, 1},      {{720, 1280}, 0.5f, 1},       {{2560, 1440}, 0.5f, 2},
      {{640, 360}, 0.5f, 0.5f},    {{1080, 1920}, 0.5f, 1.5f},  {{720, 1280}, 0, 0.5625f},
      {{720, 1280}, 1, 1.77778f},  {{0, 720}, 0.5f, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1280, 720}, c.match), c.expected, 1e-4)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST_F(UiLayout, ChildrenLayOutInsideTheirParent) {
  Object* panel = Element(canvas, "Panel", {100, 100}, {400, 200});
  Object* inset = panel->CreateChild("Inset");
  // Insets are left, top, right and bottom: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high,
  // starting at (110, 120).
  inset->AddComponent<RectTransform>()->SetStretch(10, 20, 30, 40);
  ExpectRect(inset->GetComponent<RectTransform>()->WorldRect(), {110, 120, 360, 140}, "stretched inset");

  // No RectTransform of its own: the parent's rectangle.
  Object* plain = inset->CreateChild("Plain");
  Object* leaf = plain->CreateChild("Leaf");
  auto* rt = leaf->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 1};
  rt->sizeDelta = {20, 20};
  ExpectRect(FrameOf(*plain).rect, {110, 120, 360, 140}, "plain object");
  // The inset ends at (470, 260), and the leaf's default pivot is its centre, so half of its 20
  // units lies past that corner.
  ExpectRect(rt->WorldRect(), {460, 250, 20, 20}, "leaf at the inset's bottom-right");

  engine.screenSize = {2560, 1440};
  ExpectRect(rt->WorldRect(), {920, 500, 40, 40}, "leaf on a doubled canvas");
}

// The parent grows from 100 to 200 around its centre at (640, 360), so its corner moves to (540,
// 260). The child inherits the scale and becomes 20x20 around the same point.
TEST_F(UiLayout, LocalScaleScalesAboutThePivot) {
  Object* zoom = canvas->CreateChild("Zoom");
  zoom->AddComponent<RectTransform>();  // 100x100 at the centre
  zoom->transform.SetLocalScale({2, 2, 1});
  Object* dot = zoom->CreateChild("Dot");
  dot->AddComponent<RectTransform>()->sizeDelta = {10, 10};
  ExpectRect(zoom->GetComponent<RectTransform>()->WorldRect(), {540, 260, 200, 200}, "scaled parent");
  ExpectRect(dot->GetComponent<RectTransform>()->WorldRect(), {630, 350, 20, 20}, "child of a scaled parent");
  EXPECT_EQ(zoom->GetComponent<RectTransform>()->Size(), (Vec2{100, 100})) << "own size is before scale";
}

TEST_F(UiLayout, LocalRectAndLocalPosition) {
  Object* frame = Element(canvas, "Frame", {0, 0}, {400, 300});
  frame->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  // With the pivot now in the middle, this position keeps the frame's top-left corner at the
  // origin: 200 - 400 / 2 = 0.
  frame->GetComponent<RectTransform>()->anchoredPosition = {200, 150};
  Object* box = frame->CreateChild("Box");
  auto* rt = box->AddComponent<RectTransform>();
  rt->sizeDelta = {200, 100};
  rt->anchoredPosition = {10, 5};
  EXPECT_EQ(rt->LocalRect(), (Rect{-100, -50, 200, 100}));
  EXPECT_EQ(rt->LocalPosition(), (Vec2{10, 5})) << "anchored at the parent's centre, which is its pivot";

  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->anchoredPosition = {0, 0};
  EXPECT_EQ(rt->LocalPosition(), (Vec2{-200, -150})) << "the parent's top-left, seen from its pivot";
  // Puts the box's pivot on the frame's pivot at (200, 150), whatever the anchors are; half of
  // 200x100 back from there is (100, 100).
  rt->SetLocalPosition({0, 0});
  ExpectRect(rt->WorldRect(), {100, 100, 200, 100}, "moved to the parent's centre");
}

// The transform's position moves a rectangle on top of its anchors, for
// layout, local position and presses alike; SetLocalPosition keeps it.
TEST_F(UiLayout, TransformPositionOffsetsTheRectangle) {
  Object* frame = Element(canvas, "Frame", {100, 100}, {400, 300});
  Button* button = MakeButton(frame, "Button", {10, 10}, {50, 20});
  int clicks = 0;
  Connection listening = button->onClick.Connect([&] { ++clicks; });
  Object* o = button->object();
  auto* rt = o->GetComponent<RectTransform>();
  const Vec2 before = rt->LocalPosition();
  // The anchors alone give a corner at (110, 110), and the offset moves it to (140, 105). The
  // depth of 7 plays no part in the rectangle but must survive the later move.
  o->transform.SetLocalPosition({30, -5, 7});
  ExpectRect(rt->WorldRect(), {140, 105, 50, 20}, "moved by the offset");
  EXPECT_EQ(rt->LocalPosition(), (before + Vec2{30, -5}));
  Click(Vec2{145, 110});
  EXPECT_EQ(clicks, 1) << "pressed where it is drawn";
  // Inside the rectangle the anchors alone would give, which spans 110 to 160 across, but left of
  // the moved one, which starts at 140.
  Click(Vec2{112, 122});
  EXPECT_EQ(clicks, 1) << "not where the anchors alone would put it";
  // The anchored position has to absorb the offset, ending at (-30, 5), so that the sum is zero.
  rt->SetLocalPosition({0, 0});
  EXPECT_EQ(rt->LocalPosition(), (Vec2{0, 0}));
  EXPECT_EQ(o->transform.localPosition(), (Vec3{30, -5, 7})) << "the offset stays; the anchored position moved";
}
