/*
 * Checks the two components that scale face weights after they are set: BlendshapeMultipliers by
 * face zone with per-shape overrides, BlendshapeEmphasis for animated shapes only. Each test steps
 * several frames or reads the bound count, since the main risk is a scaled weight being scaled
 * again.
 */
#include <gtest/gtest.h>

#include "characters/blendshape_multipliers.h"
#include "face_test_support.h"

using namespace face_test;
using characters::BlendshapeEmphasis;
using characters::BlendshapeMultipliers;

TEST(BlendshapeMultipliers, ZoneScalingIsClampedToTheMaximum) {
  const struct {
    float mouth, maximum, found, expected;
  } cases[] = {{1.5f, 100, 60, 90}, {1.5f, 100, 80, 100}, {1.5f, 150, 80, 120}, {0, 100, 80, 0}};
  for (auto& c : cases) {
    World w;
    eng::Object* ch = w.Character({"Mouth_Open", "Brow_Raise_L"});
    auto* m = ch->AddComponent<BlendshapeMultipliers>();
    m->mouth = c.mouth;
    m->maximumWeight = c.maximum;
    SetWeight(ch, "Mouth_Open", c.found);
    SetWeight(ch, "Brow_Raise_L", 50);
    // Without the giving back, 60 would become 90 and then reach the clamp at 100 on the second
    // frame.
    for (int i = 0; i < 3; ++i) {  // the same every frame: given back and scaled again
      w.Step();
      EXPECT_FLOAT_EQ(Weight(ch, "Mouth_Open"), c.expected) << c.mouth << " " << c.found;
    }
    EXPECT_FLOAT_EQ(Weight(ch, "Brow_Raise_L"), 50);
  }
}

TEST(BlendshapeMultipliers, OverridesWinAndNamesMatchWhateverTheCase) {
  // Attached to no object: MultiplierFor needs only the fields.
  BlendshapeMultipliers m;
  m.mouth = 2;
  m.eyes = 0.5f;
  m.visemes = 3;
  m.overrides = {{"mesh.MOUTH_OPEN", 1}, {"Mouth_Open", 0.25f}};
  EXPECT_FLOAT_EQ(m.MultiplierFor("Mouth_Open"), 1);       // first override, by short name, any case
  EXPECT_FLOAT_EQ(m.MultiplierFor("Mouth_Smile_L"), 2);    // zone
  EXPECT_FLOAT_EQ(m.MultiplierFor("body:eye_blink_l"), 0.5f);
  EXPECT_FLOAT_EQ(m.MultiplierFor("V_Open"), 3);
  // In none of the zones set above, so it keeps 1.
  EXPECT_FLOAT_EQ(m.MultiplierFor("Tongue_Out"), 1);

  World w;
  eng::Object* ch = w.Character({"Mouth_Open", "Mouth_Smile_L", "Tongue_Out"});
  auto* live = ch->AddComponent<BlendshapeMultipliers>();
  live->mouth = 2;
  live->overrides = {{"Mouth_Open", 1}};
  w.Step();
  EXPECT_EQ(live->ControlledShapeCount(), 1);  // the override of 1 is not bound at all

  World idle;
  auto* none = idle.Character({"Mouth_Open"})->AddComponent<BlendshapeMultipliers>();
  idle.Step();
  // With the fields at their defaults nothing is bound.
  EXPECT_EQ(none->ControlledShapeCount(), 0);
}

TEST(BlendshapeEmphasis, ScalesOnlyThisFramesAnimatedWeights) {
  World w;
  eng::Object* ch = w.Character({"Mouth_Smile_L", "Mouth_Frown_L", "Brow_Eye_Squint"});
  eng::Object* face = ch->Find("Face");
  // The clip writes 40 and 10 anew each frame, giving 40 × 1.5 = 60 and 10 × 2 × 3 = 60 every
  // time.
  AnimateConstant(ch, {{"Mouth_Smile_L", 40}, {"Brow_Eye_Squint", 10}});
  // The emphasis sits on the mesh's own object.
  auto* e = face->AddComponent<BlendshapeEmphasis>();
  e->mouthEmphasis = 1.5f;
  e->browEmphasis = 2;
  e->eyeEmphasis = 3;
  SetWeight(ch, "Mouth_Frown_L", 40);  // nothing animates it
  for (int i = 0; i < 20; ++i) {
    w.Step();
    EXPECT_FLOAT_EQ(Weight(ch, "Mouth_Smile_L"), 60);
    EXPECT_FLOAT_EQ(Weight(ch, "Brow_Eye_Squint"), 60);  // both words: the product
    EXPECT_FLOAT_EQ(Weight(ch, "Mouth_Frown_L"), 40);    // never compounds
  }
}
