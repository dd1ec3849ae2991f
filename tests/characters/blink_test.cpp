#include <gtest/gtest.h>

#include "characters/character_auto_blink.h"
#include "engine/core/log.h"
#include "face_test_support.h"

using namespace face_test;
using characters::CharacterAutoBlink;

namespace {

struct BlinkWorld : World {
  eng::Object* character = Character({"Eye_Blink_L", "Eye_Blink_R", "Mouth_Open"});
  CharacterAutoBlink* blink = nullptr;
  explicit BlinkWorld(float minI = 100, float maxI = 100) {
    eng::Random::Seed(7);
    blink = character->AddComponent<CharacterAutoBlink>();
    blink->minInterval = minI;
    blink->maxInterval = maxI;
    blink->doubleBlinkChance = 0;
    Reenable();
  }
  // Enabling draws the first pause from the fields as they are then.
  void Reenable() {
    blink->SetEnabled(false);
    blink->SetEnabled(true);
  }
};

}  // namespace

TEST(CharacterAutoBlink, ClosureCurveOfOneBlink) {
  CharacterAutoBlink b;
  const struct {
    float t, closure;
  } cases[] = {{-1, 0}, {0, 0}, {0.03f, 0.5f}, {0.06f, 1}, {0.08f, 1}, {0.10f, 1}, {0.16f, 0.5f}, {0.22f, 0}, {1, 0}};
  for (auto& c : cases) EXPECT_NEAR(b.Closure(c.t), c.closure, 1e-5f) << "t=" << c.t;
  EXPECT_FLOAT_EQ(b.BlinkLength(), 0.22f);
}

TEST(CharacterAutoBlink, BlinkNowClosesOpensAndGivesTheLidsBack) {
  BlinkWorld w;
  w.Step();
  EXPECT_EQ(w.blink->ControlledShapeCount(), 2);
  w.blink->BlinkNow();
  // The next late pass sees a blink one frame old: closing.
  w.Step();
  EXPECT_TRUE(w.blink->IsBlinking());
  EXPECT_NEAR(Weight(w.character, "Eye_Blink_L"), 100 * w.blink->Closure(kDt), 1e-3f);
  w.Step(4);  // 5/64 s: shut
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_R"), 100);
  w.Step(10);  // 15/64 s > 0.22 s: open and over
  EXPECT_FALSE(w.blink->IsBlinking());
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 0);
  EXPECT_FLOAT_EQ(Weight(w.character, "Mouth_Open"), 0);
}

TEST(CharacterAutoBlink, NeverOpensALidTheAnimationHasPartlyClosed) {
  BlinkWorld w;
  w.Step();
  SetWeight(w.character, "Eye_Blink_L", 60);
  w.Step();
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 60);  // outside a blink: as found
  w.blink->BlinkNow();
  w.Step(5);
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 100);
  w.Step(20);
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 60);  // given back, nothing crept
}

TEST(CharacterAutoBlink, AutomaticBlinksFollowThePauseAndTheDoubleChance) {
  // 3 s pauses: the first blink starts in the late pass where 3 s have gone.
  BlinkWorld w(3, 3);
  int started = -1;
  for (int f = 1; f <= 64 * 4 && started < 0; ++f) {
    w.Step();
    if (w.blink->IsBlinking()) started = f;
  }
  EXPECT_EQ(started, 3 * 64);
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 0);  // closure 0 in the frame it starts

  // doubleBlinkChance 1: two blinks back to back, then a pause.
  BlinkWorld d(3, 3);
  d.blink->doubleBlinkChance = 1;
  d.Reenable();
  d.Step(3 * 64);
  ASSERT_TRUE(d.blink->IsBlinking());
  int blinking = 0;
  while (d.blink->IsBlinking()) {
    d.Step();
    ++blinking;
  }
  // Two blinks of 0.22 s: the second starts in the frame the first ends.
  EXPECT_EQ(blinking, 2 * 15);
}

TEST(CharacterAutoBlink, TimeScaleZeroFreezesAndNoShapeWarns) {
  BlinkWorld w;
  w.Step();
  w.blink->BlinkNow();
  w.Step(2);
  const float held = Weight(w.character, "Eye_Blink_L");
  w.engine.time().timeScale = 0;
  w.Step(30);
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), held);

  World bare;
  eng::Object* c = bare.Character({"Mouth_Open", "mesh.eye_blink_l"});
  eng::LogCapture log;
  auto* b = c->AddComponent<CharacterAutoBlink>();
  b->blinkShapes = {"Eye_Blink"};
  bare.Step();
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{
                                "CharacterAutoBlink: nessun blendshape di blink trovato. Controlla i nomi in Blink Shapes."});
  b->blinkShapes = {"Eye_Blink_L"};
  b->RefreshBindings();  // a mesh prefix and another letter case still bind
  EXPECT_EQ(b->ControlledShapeCount(), 1);
}
