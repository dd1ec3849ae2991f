/*
 * Checks a slider's value from three sides: set from code, dragged by the pointer and loaded from
 * a scene file. Values pass through clamping and rounding before listeners hear them, and a
 * recording listener shows which writes count as changes. The last fixture test follows the value
 * out again, to the fill and handle rectangles, the draw list and the hit test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/hit_test.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

class UiSlider : public uitest::UiTest {
 protected:
  // The track spans 100 to 500 across and 100 to 140 down, so a pointer at x gives (x - 100) / 400
  // of the range.
  Object* track = Element(canvas, "Slider", {100, 100}, {400, 40});
  Slider* slider = track->AddComponent<Slider>();
  std::vector<float> changes;
  Connection listening;

  // Connected before each test body, so the list holds each notification the test causes, in
  // order.
  void SetUp() override {
    listening = slider->onValueChanged.Connect([this](float v) { changes.push_back(v); });
  }
};

}  // namespace

TEST_F(UiSlider, ValuesAreClampedAndRounded) {
  // Rounding goes to the nearest whole number, 3.4 to 3 and 3.6 to 4, and the limits still hold,
  // 12 becoming 10. A NaN gives the minimum.
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 1, false, 0.3f, 0.3f},  {0, 1, false, -1, 0},   {0, 1, false, 2, 1},
      {0, 10, true, 3.4f, 3},     {0, 10, true, 3.6f, 4}, {0, 10, true, 12, 10},
      {-5, 5, false, std::numeric_limits<float>::quiet_NaN(), -5},
  };
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.expected) << c.set << " in " << c.min << ".." << c.max;
    // Stops the test here when no listener was called, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), c.expected) << "listeners get the clamped value";
    // Moves the value to the middle of the range silently. No case expects the midpoint left by
    // the case before it, so each SetValue is a real change and must notify.
    slider->SetValueWithoutNotify(0.5f * (c.min + c.max));
  }
}

// Sameness is judged after clamping: 7 is stored as 1, so the following 1 is no change. The silent
// write changes the value but adds nothing to the list.
TEST_F(UiSlider, NotifiesOnlyRealChanges) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValue(7);  // clamps to 1
  slider->SetValue(1);
  slider->SetValueWithoutNotify(0.2f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.2f);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1}));
}

TEST_F(UiSlider, NarrowedRangeClampsTheValueRead) {
  slider->SetValue(0.8f);
  // A plain field write that runs no setter here, so the limit has to be applied when the value is
  // read. At 0.5 of a range of 0.5 the normalized value is 1.
  slider->maxValue = 0.5f;
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
}

TEST_F(UiSlider, PressAndDragSetTheValue) {
  engine.PushInput(InputEvent::Down({200, 120}));       // a quarter across
  engine.PushInput(InputEvent::Move({400, 200}));       // three quarters, below the track
  engine.PushInput(InputEvent::Move({900, 120}));       // past the right end
  engine.PushInput(InputEvent::Up({900, 120}));
  engine.PushInput(InputEvent::Move({100, 120}));       // released: no more dragging
  // One frame handles the whole queue in order, and each pointer position still gives its own
  // change. The release at 900 adds none because the value is already 1, and the last move would
  // have added 0 had the drag gone on.
  engine.Step(kDt);
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));

  slider->interactable = false;
  // At x = 150 an interactable slider would have gone to 0.125.
  Press({150, 120}, {150, 120});
  EXPECT_FLOAT_EQ(slider->Value(), 1);
}

TEST_F(UiSlider, FillAndHandleFollowTheValue) {
  Object* fill = Element(track, "Fill", {0, 0}, {0, 0});
  fill->GetComponent<RectTransform>()->anchorMax = {1, 1};
  fill->AddComponent<Image>();
  Object* handle = Element(track, "Handle", {0, 0}, {20, 0});
  handle->GetComponent<RectTransform>()->anchorMax = {0, 1};
  handle->GetComponent<RectTransform>()->pivot = {0.5f, 0};
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->SetValue(0.4f);
  // The value 0.4 covers 160 of the track's 400 units. The handle is centred on that edge at 260,
  // so it starts at 250.
  EXPECT_EQ(slider->fillRect->WorldRect(), (Rect{100, 100, 160, 40}));
  EXPECT_EQ(slider->handleRect->WorldRect(), (Rect{250, 100, 20, 40}));

  // The draw list gives default parts only where no graphic is given: the
  // track (the slider has no image) and the handle, not the fill.
  std::vector<DrawKind> kinds;
  Rect handleRect;
  for (const DrawItem& item : BuildDrawList(engine)) {
    kinds.push_back(item.kind);
    if (item.kind == DrawKind::SliderHandle) handleRect = item.rect;
  }
  // Order matters here: the slider's default parts come before the image of its child.
  EXPECT_EQ(kinds, (std::vector<DrawKind>{DrawKind::SliderTrack, DrawKind::SliderHandle, DrawKind::Image}));
  EXPECT_EQ(handleRect, (Rect{250, 100, 20, 40}));
  // The point lies right of both the fill and the handle, so only the track itself can answer.
  EXPECT_EQ(HitTest(engine, {480, 110}), track) << "a slider without an image still takes the pointer";
}

TEST(UiSliderScene, ValueFromTheFileIsClampedAndChangesCallTheScene) {
  Engine engine;
  Scene& scene = engine.scenes().LoadSceneFromText("Options", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Probe", "components": [{"type": "UiTestProbe"}]},
      {"name": "Music", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [100, 20]},
        {"type": "Slider", "minValue": 0, "maxValue": 5, "wholeNumbers": true, "value": 7,
         "onValueChanged": [{"target": "Canvas/Probe", "type": "UiTestProbe", "op": "Take", "dynamic": true}]}]}
    ]}]})",
                                                    "test.json");
  auto* slider = scene.Find("Canvas/Music")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 5);
  // At 41 of 100 units the raw value is 2.05, rounded to 2, and std::to_string prints it with six
  // decimals. The single recorded call also shows that clamping 7 to 5 on load told nobody.
  engine.PushInput(InputEvent::Down({41, 10}));
  engine.PushInput(InputEvent::Up({41, 10}));
  engine.Step(1.0f / 60);
  auto* probe = scene.Find("Canvas/Probe")->GetComponent<uitest::UiProbe>();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"take 2.000000"}));
}
