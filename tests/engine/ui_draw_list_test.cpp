/*
 * Builds small canvas trees and checks the flat list that BuildDrawList makes from them: its
 * order, what is left out, and the values each item carries. Order is tested by giving each image
 * a distinct red value and reading those values back in list order. HitTest and Canvas::RootOf are
 * checked on the same trees, since picking and layout must agree with what is drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/hit_test.h"
#include "engine/ui/label.h"
#include "engine/ui/raw_image.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

// Expected tags are compared exactly, which works because the red value reaches the list
// unchanged. A tinting button on a tagged image would alter it.
class UiDrawList : public uitest::UiTest {
 protected:
  // Marks each image by its red channel so the order can be read back.
  static Image* Tagged(Object* o, float tag) {
    auto* image = o->AddComponent<Image>();
    image->color = {tag, 1, 1, 1};
    return image;
  }
  // Keeps plain images only; labels, raw images and carets in the list are skipped.
  std::vector<float> Tags() {
    std::vector<float> tags;
    for (const DrawItem& item : BuildDrawList(engine))
      if (item.kind == DrawKind::Image) tags.push_back(item.color.r);
    return tags;
  }
};

}  // namespace

// Popup is made before Backdrop, so creation order alone would give a different list. Expected:
// Wall (order -10), then Panel, its Child and then Sibling, since a subtree is finished before the
// next sibling, and Dialog (order 10) last.
TEST_F(UiDrawList, CanvasesBySortingOrderThenDepthFirst) {
  Object* panel = Element(canvas, "Panel", {0, 0}, {100, 100});
  Tagged(panel, 0.2f);
  Tagged(Element(panel, "Child", {0, 0}, {50, 50}), 0.3f);
  Tagged(Element(canvas, "Sibling", {0, 0}, {100, 100}), 0.4f);
  Object* popup = MakeCanvas("Popup", 10);
  Tagged(Element(popup, "Dialog", {0, 0}, {100, 100}), 0.9f);
  Object* backdrop = MakeCanvas("Backdrop", -10);
  Tagged(Element(backdrop, "Wall", {0, 0}, {100, 100}), 0.1f);
  EXPECT_EQ(Tags(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.9f}));

  popup->GetComponent<Canvas>()->SetEnabled(false);
  panel->SetActive(false);
  // Disabling Popup drops 0.9. Deactivating Panel drops its own 0.2 and also its child's 0.3,
  // although the child itself was not touched.
  EXPECT_EQ(Tags(), (std::vector<float>{0.1f, 0.4f})) << "a disabled canvas and an inactive branch draw nothing";
  Destroy(backdrop);
  engine.Step(kDt);
  EXPECT_EQ(Tags(), (std::vector<float>{0.4f})) << "a destroyed canvas draws nothing";
}

// A disabled root canvas hides its whole tree, canvases nested in it
// included, and the canvas that lays an object out follows the same rule:
// the topmost object with a canvas, by its first enabled one.
TEST_F(UiDrawList, ADisabledRootHidesTheCanvasesNestedInIt) {
  Object* inner = Element(canvas, "Inner", {0, 0}, {100, 100});
  inner->AddComponent<Canvas>();
  Object* leaf = Element(inner, "Leaf", {0, 0}, {50, 50});
  Tagged(leaf, 0.5f);
  auto* root = canvas->GetComponent<Canvas>();
  EXPECT_EQ(Tags(), (std::vector<float>{0.5f}));
  // The root is the outermost canvas, not the nearest one: leaf sits under inner's canvas, yet
  // gets the one on canvas.
  EXPECT_EQ(Canvas::RootOf(*leaf), root);

  root->SetEnabled(false);
  EXPECT_TRUE(Tags().empty()) << "the nested canvas is part of the hidden tree";
  EXPECT_EQ(Canvas::RootOf(*leaf), nullptr);
  // RootObjectOf ignores whether the canvas is enabled, so it still names the object while RootOf
  // gives null.
  EXPECT_EQ(Canvas::RootObjectOf(*leaf), canvas);
  EXPECT_EQ(HitTest(engine, {25, 25}), nullptr);

  // A second, enabled canvas on the root object lays the tree out.
  auto* second = canvas->AddComponent<Canvas>();
  // The first canvas is still disabled; the search on the root object moves on to the next enabled
  // one, and the tree is drawn again.
  EXPECT_EQ(Canvas::RootOf(*leaf), second);
  EXPECT_EQ(Tags(), (std::vector<float>{0.5f}));
}

TEST_F(UiDrawList, ImagesCarryTheirFillAndPictures) {
  Object* bar = Element(canvas, "Bar", {10, 20}, {300, 30});
  Image* image = bar->AddComponent<Image>();
  image->sprite = "timer_bar";
  image->imageType = ImageType::Filled;
  image->fillMethod = FillMethod::Radial360;
  image->fillOrigin = 2;
  image->fillClockwise = false;
  // Deliberately out of range, so that the item below has to show 1, not 1.7.
  image->fillAmount = 1.7f;
  Object* sky = Element(canvas, "Sky", {0, 0}, {1280, 720});
  RawImage* raw = sky->AddComponent<RawImage>();
  raw->texture = "clouds";
  raw->uvRect = {0.25f, 0, 2, 1};
  raw->repeat = true;

  std::vector<DrawItem> items = BuildDrawList(engine);
  // Fatal on purpose, because the lines below index items[0] and items[1].
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, DrawKind::Image);
  EXPECT_EQ(items[0].rect, (Rect{10, 20, 300, 30}));
  EXPECT_EQ(items[0].sprite, "timer_bar");
  EXPECT_EQ(items[0].imageType, ImageType::Filled);
  EXPECT_EQ(items[0].fillMethod, FillMethod::Radial360);
  EXPECT_EQ(items[0].fillOrigin, 2);
  EXPECT_FALSE(items[0].fillClockwise);
  EXPECT_FLOAT_EQ(items[0].fillAmount, 1) << "clamped";
  image->imageType = ImageType::Simple;
  image->fillAmount = 0.3f;
  // The list is built again to pick up the change. items is a separate vector from before it, so
  // the raw image checks that follow still read the first build.
  EXPECT_FLOAT_EQ(BuildDrawList(engine)[0].fillAmount, 1) << "a simple image is always whole";

  EXPECT_EQ(items[1].kind, DrawKind::RawImage);
  EXPECT_EQ(items[1].texture, "clouds");
  EXPECT_EQ(items[1].uvRect, (Rect{0.25f, 0, 2, 1}));
  EXPECT_TRUE(items[1].repeat);
}

// A covers 0 to 200 on both axes. B is its child at (100, 100), so it covers 100 to 300: (150,
// 150) lies in both, (250, 250) in B alone. The label fills B, so B can only be hit there if
// labels are passed over.
TEST_F(UiDrawList, HitTestFollowsDrawOrderAndCentreOfAimsAtObjects) {
  Object* a = Element(canvas, "A", {0, 0}, {200, 200});
  a->AddComponent<Image>();
  Object* b = Element(a, "B", {100, 100}, {200, 200});
  b->AddComponent<Image>();
  Element(b, "Caption", {0, 0}, {200, 200})->AddComponent<Label>()->SetText("sopra");
  EXPECT_EQ(HitTest(engine, {50, 50}), a);
  EXPECT_EQ(HitTest(engine, {150, 150}), b) << "the child is drawn over its parent; the label takes no hits";
  EXPECT_EQ(HitTest(engine, {250, 250}), b) << "a child may reach outside its parent";
  EXPECT_EQ(HitTest(engine, {200, 400}), nullptr) << "bottom edge is outside";
  EXPECT_EQ(CentreOf(b), (Vec2{200, 200}));
  // A null object is accepted and gives the origin.
  EXPECT_EQ(CentreOf(nullptr), (Vec2{0, 0}));
}
