/*
 * Checks how canvas groups combine down a tree and how the fade helpers manage their tweens. The
 * fixture nests three groups above a single image, so a change at one level can be followed to the
 * leaf through the static queries, the draw list and HitTest. The fade tests advance time by
 * stepping the engine, then read the handles and the faded values.
 */
#include <gtest/gtest.h>

#include "engine/ui/hit_test.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui_test_support.h"

using namespace eng;

namespace {

// Linear easing makes the value follow elapsed time directly, so half the duration means half the
// way. Without a callback, onComplete stays empty.
TweenOptions Linear(std::function<void()> onComplete = {}) {
  TweenOptions o;
  o.ease = Ease::Linear;
  o.onComplete = std::move(onComplete);
  return o;
}

// Each object is declared after its parent and the groups after their objects, because the
// initialisers run in this order and use the earlier pointers.
class UiGroup : public uitest::UiTest {
 protected:
  // Canvas / Outer (group) / Middle (group) / Inner (group) / Leaf (image)
  Object* outer = Element(canvas, "Outer", {0, 0}, {400, 400});
  Object* middle = Element(outer, "Middle", {0, 0}, {400, 400});
  Object* inner = Element(middle, "Inner", {0, 0}, {400, 400});
  Object* leaf = Element(inner, "Leaf", {0, 0}, {100, 100});
  CanvasGroup* outerGroup = outer->AddComponent<CanvasGroup>();
  CanvasGroup* middleGroup = middle->AddComponent<CanvasGroup>();
  CanvasGroup* innerGroup = inner->AddComponent<CanvasGroup>();
  Image* image = leaf->AddComponent<Image>();

  // Returns the first image found, which is enough because the leaf is the only one in this tree.
  // If none is drawn the test is marked as failed but goes on with a default colour.
  Color LeafColour() {
    for (const DrawItem& item : BuildDrawList(engine))
      if (item.kind == DrawKind::Image) return item.color;
    ADD_FAILURE() << "the leaf image was not drawn";
    return {};
  }
};

}  // namespace

TEST_F(UiGroup, NestedGroupsCombine) {
  outerGroup->alpha = 0.5f;
  middleGroup->alpha = 0.5f;
  middleGroup->interactable = false;
  innerGroup->blocksRaycasts = false;

  // Alphas multiply along the ancestors: 0.5 * 0.5, with inner left at its default, gives 0.25.
  EXPECT_FLOAT_EQ(innerGroup->EffectiveAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(outerGroup->EffectiveAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.25f) << "an object without a group takes its ancestors'";
  EXPECT_TRUE(outerGroup->EffectiveInteractable());
  EXPECT_FALSE(innerGroup->EffectiveInteractable()) << "a non-interactable ancestor wins";
  // Flags act downwards only: inner stops blocking for itself and the leaf, while middle above it
  // still blocks.
  EXPECT_TRUE(middleGroup->EffectiveBlocksRaycasts());
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(leaf));
  EXPECT_TRUE(CanvasGroup::InteractableAt(canvas));

  middleGroup->SetEnabled(false);
  // With middle disabled, its alpha and its interactable flag both drop out, leaving outer's 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(leaf), 0.5f) << "a disabled group counts as absent";
  EXPECT_TRUE(CanvasGroup::InteractableAt(leaf));
}

TEST_F(UiGroup, DrawnAlphaIsTheGroupProductTimesTheColour) {
  image->color = {1, 1, 1, 0.8f};
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  // The colour's own alpha joins the product: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(LeafColour().a, 0.2f, 1e-6);
  EXPECT_EQ(HitTest(engine, {50, 50}), leaf) << "faint but still blocking: alpha does not affect the pointer";
}

TEST_F(UiGroup, GroupThatStopsBlockingHidesItsSubtreeFromThePointer) {
  EXPECT_EQ(HitTest(engine, {50, 50}), leaf);
  middleGroup->blocksRaycasts = false;
  // Inner still has blocksRaycasts on, but one ancestor with it off is enough, and nothing else
  // lies under the point.
  EXPECT_EQ(HitTest(engine, {50, 50}), nullptr);
}

TEST_F(UiGroup, FadeAlphaReplacesTheRunningFadeOnly) {
  outerGroup->alpha = 1;
  TweenHandle out = FadeAlpha(outerGroup, 0, 1.0f, Linear());
  TweenHandle colour = FadeColour(image, {0, 0, 0, 1}, 1.0f, Linear());
  for (int i = 0; i < 30; ++i) engine.Step(kDt);
  // Thirty steps cover about half of the one-second fade. The tolerance allows for a step more or
  // less.
  EXPECT_NEAR(outerGroup->alpha, 0.5f, 0.02f);

  bool done = false;
  // Starts from the current value, about 0.5, not from 1. It lasts roughly 30 steps, and the 31st
  // in the loop below leaves room for rounding.
  TweenHandle back = FadeAlpha(outerGroup, 1, 0.5f, Linear([&] { done = true; }));
  EXPECT_FALSE(Tweens::IsActive(out)) << "the earlier fade of the same group is killed";
  EXPECT_TRUE(Tweens::IsActive(colour)) << "other values keep their tweens";
  for (int i = 0; i < 31; ++i) engine.Step(kDt);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(outerGroup->alpha, 1);
  EXPECT_FALSE(Tweens::IsActive(back));
}

TEST_F(UiGroup, ColourAndFillHelpersKillTheirOwnValue) {
  image->imageType = ImageType::Filled;
  TweenHandle fill = FadeFill(image, 0, 1.0f);
  TweenHandle colour = FadeColour(image, {1, 0, 0, 1}, 1.0f);
  Label* label = leaf->CreateChild("Text")->AddComponent<Label>();
  TweenHandle text = FadeColour(label, {0, 1, 0, 1}, 1.0f);
  engine.Step(kDt);

  KillColourTween(image);
  EXPECT_FALSE(Tweens::IsActive(colour));
  EXPECT_TRUE(Tweens::IsActive(fill));
  EXPECT_TRUE(Tweens::IsActive(text));
  // Copied after the kill and compared after another step: a tween still running would have moved
  // the colour on towards red.
  const Color frozen = image->color;
  engine.Step(kDt);
  EXPECT_EQ(image->color, frozen);

  KillFillTween(image);
  KillColourTween(label);
  EXPECT_FALSE(Tweens::IsActive(fill));
  EXPECT_FALSE(Tweens::IsActive(text));
  // A null target starts nothing and returns the empty handle.
  EXPECT_EQ(FadeAlpha(nullptr, 1, 1), TweenHandle{});
}

TEST_F(UiGroup, DestroyedGroupEndsItsFadeSilently) {
  bool done = false;
  TweenHandle fade = FadeAlpha(innerGroup, 0, 0.1f, Linear([&] { done = true; }));
  Destroy(inner);
  // Twenty steps go well past the 0.1 s fade, so done would be true by now if the tween had
  // outlived its group.
  for (int i = 0; i < 20; ++i) engine.Step(kDt);
  EXPECT_FALSE(done);
  EXPECT_FALSE(Tweens::IsActive(fade));
}
