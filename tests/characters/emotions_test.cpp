/*
 * Checks how an emotion preset is laid over the face: choosing one by index or name moves shape
 * offsets towards the preset along an eased curve, and a late pass adds them to the base weights.
 * Tests pick an emotion, step the world and read the weights from the mesh. They also cover
 * release, name lookup, edited preset lists and sharing shapes with the lip sync.
 */
#include <gtest/gtest.h>

#include "characters/character_emotions.h"
#include "characters/character_lip_sync.h"
#include "engine/core/log.h"
#include "face_test_support.h"

using namespace face_test;
using characters::CharacterEmotions;

namespace {

struct EmoWorld : World {
  eng::Object* character =
      Character({"Mouth_Smile_L", "Cheek_Raise_L", "Brow_Drop_Left", "Mouth_Frown_L", "Eye_Wide_L", "Mouth_Open"});
  CharacterEmotions* emo = character->AddComponent<CharacterEmotions>();
  // Shapes after a late pass.
  float W(const char* shape) { return Weight(character, shape); }
};

// The expected easing, worked out apart from the component: 0 gives 0, 0.5 gives 0.5 and 1 gives
// 1, so halfway to 70 the smile stands at 35.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

TEST(CharacterEmotions, BlendsFromOneExpressionToTheNextOnTheEasedCurve) {
  EmoWorld w;
  EXPECT_EQ(w.emo->CurrentEmotion(), "Nessuna");
  w.emo->SetEmotionByName("felicita");
  EXPECT_EQ(w.emo->CurrentEmotion(), "Felicita");
  EXPECT_EQ(w.emo->ControlledShapeCount(), 6);  // every preset's shapes that the mesh has
  w.Step(8);  // 0.125 s of 0.25
  EXPECT_NEAR(w.W("Mouth_Smile_L"), 70 * Smooth(0.5f), 1e-3);
  w.Step(8);
  EXPECT_NEAR(w.W("Mouth_Smile_L"), 70, 1e-3);
  EXPECT_NEAR(w.W("Cheek_Raise_L"), 35, 1e-3);

  w.emo->SetEmotion(1);  // Tristezza: smile fades, brows and frown rise on one curve
  w.Step(8);
  EXPECT_NEAR(w.W("Mouth_Smile_L"), 70 * (1 - Smooth(0.5f)), 1e-3);
  EXPECT_NEAR(w.W("Mouth_Frown_L"), 55 * Smooth(0.5f), 1e-3);
  w.emo->SetEmotion(3);  // halfway: Sorpresa starts from the offsets reached
  // Sixteen steps are a full transition of 0.25 s. The frown starts from the 27.5 it had reached
  // and has to come down to 0.
  w.Step(16);
  EXPECT_NEAR(w.W("Mouth_Frown_L"), 0, 1e-3);
  EXPECT_NEAR(w.W("Eye_Wide_L"), 70, 1e-3);
  w.emo->intensity = 0.5f;
  // A change of intensity needs no transition: the next step already shows 70 × 0.5.
  w.Step();
  EXPECT_NEAR(w.W("Eye_Wide_L"), 35, 1e-3);
}

TEST(CharacterEmotions, OffsetsRideOnTheAnimationAndReleaseGivesBasesBack) {
  EmoWorld w;
  AnimateConstant(w.character, {{"Mouth_Smile_L", 50}});
  SetWeight(w.character, "Cheek_Raise_L", 10);  // nothing animates it
  w.Step();
  w.emo->transitionSeconds = 0;
  w.emo->SetEmotion(0);
  w.Step();
  EXPECT_FLOAT_EQ(w.W("Mouth_Smile_L"), 100);  // 50 + 70, clamped
  EXPECT_FLOAT_EQ(w.W("Cheek_Raise_L"), 45);
  w.Step(5);
  // If the written 45 were taken as the new base, the next pass would give 45 + 35 = 80.
  EXPECT_FLOAT_EQ(w.W("Cheek_Raise_L"), 45);  // the base stays: nothing compounds
  w.emo->SetEnabled(false);
  // No step in between: disabling restores the base of 10 at once.
  EXPECT_FLOAT_EQ(w.W("Cheek_Raise_L"), 10);
  EXPECT_EQ(w.emo->CurrentEmotion(), "Nessuna");
}

TEST(CharacterEmotions, NamesNeutralAndUnknownEmotions) {
  EmoWorld w;
  eng::LogCapture log;
  w.emo->SetEmotionByName("Allegria");
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Emozione non trovata: Allegria"});
  EXPECT_EQ(w.emo->CurrentEmotion(), "Nessuna");
  w.emo->SetNeutral();
  EXPECT_EQ(w.emo->CurrentEmotion(), "Neutro");
  w.emo->presets.push_back({"Rabbia", {{"Eye_Wide_L", 40}, {"Eye_Wide_L", 80}}});
  // Inserted at the front, this preset comes before the one just appended, and names match without
  // regard to letter case. Hence 10 on the brow, not the eye shape.
  w.emo->presets.insert(w.emo->presets.begin(), {"rabbia", {{"Brow_Drop_Left", 10}}});
  w.emo->ReleaseEmotion();
  w.emo->transitionSeconds = 0;
  w.emo->SetEmotionByName("RABBIA");  // the first of the two
  w.Step();
  EXPECT_FLOAT_EQ(w.W("Brow_Drop_Left"), 10);
  w.emo->SetEmotion(static_cast<int>(w.emo->presets.size()) - 1);  // the same shape twice: the last wins
  w.Step();
  EXPECT_FLOAT_EQ(w.W("Eye_Wide_L"), 80);
  // The active preset was the last in the list; cutting the list to two leaves its index without
  // an entry, and the name says so.
  w.emo->presets.resize(2);
  EXPECT_EQ(w.emo->CurrentEmotion(), "Preset modificato");

  World bare;
  auto* lone = bare.Character({"Tongue_Out"})->AddComponent<CharacterEmotions>();
  // The capture is still running and holds the earlier warning.
  log.Clear();
  lone->SetEmotion(2);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"CharacterEmotions: nessun blendshape dei preset trovato sul personaggio."});
}

TEST(CharacterEmotions, GivesWayToTheLipSync) {
  EmoWorld w;
  auto* lip = w.character->AddComponent<characters::CharacterLipSync>();
  (void)lip;
  w.emo->controlMouth = false;
  w.emo->SetEmotion(3);  // Sorpresa names Mouth_Open, which the lip sync uses
  // Six shapes less Mouth_Open. The smile and the frown still count, so only shapes the lip sync
  // uses are given up, not every mouth shape.
  EXPECT_EQ(w.emo->ControlledShapeCount(), 5);
  w.Step(20);
  EXPECT_FLOAT_EQ(w.W("Mouth_Open"), 0);
  EXPECT_NEAR(w.W("Eye_Wide_L"), 70, 1e-3);
}
