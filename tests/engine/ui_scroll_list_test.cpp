// A vertical list that scrolls: the layout group places what is cloned under
// it, the view scrolls by drag and wheel within its content, the mask keeps
// what scrolled out from taking presses, and a press that turns into a drag
// clicks nothing. Also the transform position as an offset of a rectangle.
#include <gtest/gtest.h>

#include "engine/ui/hit_test.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui_test_support.h"

namespace uitest {
namespace {

void ExpectRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.w, want.w, 1e-3f) << what;
  EXPECT_NEAR(got.h, want.h, 1e-3f) << what;
}

class UiScrollList : public UiTest {
 protected:
  // A 300x200 view at (100, 100) with a list under it; rows are 80 tall
  // (own height) with 10 between and 10 of padding at top and bottom.
  UiScrollList() {
    view = Element(canvas, "View", {100, 100}, {300, 200});
    view->AddComponent<Image>()->color = {1, 1, 1, 0};  // catches drags between rows
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollView>();
    list = view->CreateChild("List");
    auto* rt = list->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {0, 200};
    group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {20, 10, 20, 10};
    group->spacing = 10;
    group->fitHeight = true;
    scroll->content = rt;
    scroll->scrollSensitivity = 25;
    row = MakeButton(list, "Row", {0, 0}, {120, 80});
    listening.push_back(row->onClick.Connect([this] { clicks.push_back(row->object()->name); }));
  }

  // Clones the first row `n` more times, as a menu fills a list from a template.
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) {
      Object* copy = Instantiate(*row->object(), list);
      copy->name = "Row" + std::to_string(i + 2);
      Button* b = copy->GetComponent<Button>();
      listening.push_back(b->onClick.Connect([this, copy] { clicks.push_back(copy->name); }));
    }
  }
  Rect RowRect(int i) const { return FrameOf(*list->Child(i)).rect; }

  Object* view;
  Object* list;
  ScrollView* scroll;
  VerticalLayoutGroup* group;
  Button* row;
  std::vector<std::string> clicks;
  std::vector<eng::Connection> listening;
};

TEST_F(UiScrollList, ClonedRowsTakeTheirPlacesAndTheListFitsThem) {
  AddRows(5);  // six rows: 10 + 6 * 80 + 5 * 10 + 10 = 550 tall
  engine.Step(kDt);
  for (int i = 0; i < 6; ++i)
    ExpectRect(RowRect(i), {120, 110.0f + 90.0f * static_cast<float>(i), 260, 80}, "row " + std::to_string(i));
  EXPECT_FLOAT_EQ(group->ContentHeight(), 550);
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->Size().y, 550);
  EXPECT_FLOAT_EQ(scroll->MaxOffset(), 350);

  // Rows switched off take no place; own width and centring without width control.
  list->Child(1)->SetActive(false);
  group->controlChildWidth = false;
  for (int i = 0; i < 6; ++i) {  // back to their own width
    auto* rt = list->Child(i)->GetComponent<RectTransform>();
    rt->anchorMin.x = rt->anchorMax.x = 0;
    rt->sizeDelta.x = 120;
  }
  group->childHeight = 40;
  Canvas::ForceUpdateCanvases(engine);  // at once, without waiting for the frame's late pass
  ExpectRect(RowRect(0), {190, 110, 120, 40}, "own width, centred");
  ExpectRect(RowRect(2), {190, 160, 120, 40}, "the hidden row left no gap");
  EXPECT_FLOAT_EQ(group->ContentHeight(), 10 + 5 * 40 + 4 * 10 + 10);
}

TEST_F(UiScrollList, ScrollsByWheelAndDragWithinItsContent) {
  AddRows(5);
  engine.Step(kDt);
  struct Step {
    InputEvent event;
    float offset;
  };
  const Vec2 inside{250, 200};
  const Step steps[] = {
      {InputEvent::Wheeled(inside, -2), 50},       // toward the user: further down the list
      {InputEvent::Wheeled(inside, 1), 25},        // away: back up
      {InputEvent::Wheeled(inside, 5), 0},         // not above the top
      {InputEvent::Wheeled(inside, -100), 350},    // not below the bottom
      {InputEvent::Wheeled({50, 50}, 3), 350},     // outside the view: nothing
  };
  for (const Step& s : steps) {
    Send(s.event);
    EXPECT_FLOAT_EQ(scroll->Offset(), s.offset);
  }
  ExpectRect(RowRect(5), {120, 210, 260, 80}, "the last row sits at the view's bottom");

  // Dragging down by 100 pixels pulls the content down with the pointer.
  Send(InputEvent::Down({250, 150}));
  Send(InputEvent::Move({250, 200}));
  Send(InputEvent::Move({250, 250}));
  Send(InputEvent::Up({250, 250}));
  EXPECT_FLOAT_EQ(scroll->Offset(), 250);
  EXPECT_TRUE(clicks.empty()) << "a press that became a drag clicks nothing";

  // On a doubled screen a pixel is half a canvas unit.
  engine.screenSize = {2560, 1440};
  Send(InputEvent::Down({500, 300}));
  Send(InputEvent::Move({500, 400}));
  Send(InputEvent::Up({500, 400}));
  EXPECT_FLOAT_EQ(scroll->Offset(), 200);
}

TEST_F(UiScrollList, PressesReachOnlyWhatTheViewShows) {
  AddRows(5);
  engine.Step(kDt);
  scroll->SetOffset(100);  // row 0 spans 10..90 in the list: now above the view
  Canvas::ForceUpdateCanvases(engine);
  const Rect r1 = RowRect(1);  // 100..180 in the list, 0..80 below the view's top
  Click(Vec2{250, r1.y + 40});
  Click(Vec2{250, 90});  // where row 0 is, above the view: masked
  Click(Vec2{250, 305});  // below the view, where row 3 would be
  // A small wobble under the threshold still clicks.
  Press({250, r1.y + 40}, {254, r1.y + 44});
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], "Row2");
  EXPECT_EQ(clicks[1], "Row2");
  EXPECT_EQ(HitTest(engine, {250, 90}), nullptr);
}

TEST_F(UiScrollList, ShrinkingContentPullsTheOffsetBack) {
  AddRows(5);
  engine.Step(kDt);
  scroll->SetOffset(350);
  for (int i = 5; i >= 2; --i) Destroy(list->Child(i));
  engine.Step(kDt);  // destroyed at the end of this frame
  engine.Step(kDt);  // laid out again in the next
  EXPECT_FLOAT_EQ(list->GetComponent<RectTransform>()->Size().y, 10 + 2 * 80 + 10 + 10);
  EXPECT_FLOAT_EQ(scroll->MaxOffset(), 0);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0);
  ExpectRect(RowRect(0), {120, 110, 260, 80}, "back at the top");
}

TEST_F(UiScrollList, ASliderInTheListKeepsItsDrag) {
  engine.Step(kDt);
  Object* s = Element(list, "Volume", {0, 0}, {200, 30});
  auto* slider = s->AddComponent<Slider>();
  AddRows(5);
  engine.Step(kDt);
  const Rect track = FrameOf(*s).rect;
  Send(InputEvent::Down({track.x + 2, track.y + 15}));
  Send(InputEvent::Move({track.Right() - 1, track.y + 60}));
  Send(InputEvent::Up({track.Right() - 1, track.y + 60}));
  EXPECT_GT(slider->NormalizedValue(), 0.9f);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0);
}


}  // namespace
}  // namespace uitest
