// Several face components writing one shape: the overlays give their writes
// back the last writer first, so nothing sticks and nothing creeps.
#include <gtest/gtest.h>

#include "characters/blendshape_multipliers.h"
#include "characters/character_auto_blink.h"
#include "face_test_support.h"

using namespace face_test;
using characters::BlendshapeMultipliers;
using characters::CharacterAutoBlink;

namespace {

struct StackWorld : World {
  eng::Object* character = Character({"Eye_Blink_L", "Mouth_Open"});
  CharacterAutoBlink* blink = character->AddComponent<CharacterAutoBlink>();
  BlendshapeMultipliers* mult = character->AddComponent<BlendshapeMultipliers>();
  explicit StackWorld(float eyes) {
    blink->minInterval = blink->maxInterval = 1000;
    blink->SetEnabled(false);
    blink->SetEnabled(true);
    mult->eyes = eyes;
  }
  // 100 frames with a blink asked for at frames 10, 40 and 70; the weight
  // after each frame.
  std::vector<float> Run() {
    std::vector<float> seen;
    for (int f = 1; f <= 100; ++f) {
      if (f == 10 || f == 40 || f == 70) blink->BlinkNow();
      Step();
      seen.push_back(Weight(character, "Eye_Blink_L"));
    }
    return seen;
  }
};

}  // namespace

TEST(FaceRestoreOrder, ABlinkUnderAnEyeMultiplierNeverStaysShut) {
  for (float eyes : {0.5f, 2.0f}) {
    StackWorld w(eyes);
    const auto seen = w.Run();
    float top = 0;
    for (float v : seen) top = std::max(top, v);
    EXPECT_FLOAT_EQ(top, std::min(100.0f, 100 * eyes)) << "eyes " << eyes;
    // Each blink lasts 15 frames; between them and at the end the lid is open.
    for (int f : {30, 35, 60, 65, 90, 99}) EXPECT_FLOAT_EQ(seen[static_cast<size_t>(f)], 0) << "eyes " << eyes << " frame " << f + 1;
  }
}

TEST(FaceRestoreOrder, AnAnimatedLidStaysWhereTheAnimationAndTheMultiplierPutIt) {
  StackWorld w(2);
  AnimateConstant(w.character, {{"Eye_Blink_L", 20}});
  const auto seen = w.Run();
  for (int f : {0, 5, 30, 60, 99}) EXPECT_FLOAT_EQ(seen[static_cast<size_t>(f)], 40) << "frame " << f + 1;
  EXPECT_FLOAT_EQ(seen[15], 100);  // shut under the blink, clamped
}

TEST(FaceRestoreOrder, AValueSetByAnotherWriterAfterTheWritesIsLeftAlone) {
  StackWorld w(0.5f);
  SetWeight(w.character, "Eye_Blink_L", 10);
  w.Step();
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 5);
  SetWeight(w.character, "Eye_Blink_L", 33);  // someone else, after the late pass
  w.Step();
  // Neither overlay recognises 33 as its write: it stays and is scaled anew.
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 16.5f);
  w.mult->SetEnabled(false);  // disabling gives back at once
  EXPECT_FLOAT_EQ(Weight(w.character, "Eye_Blink_L"), 33);
}
