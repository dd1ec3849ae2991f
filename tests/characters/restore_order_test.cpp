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

// A writer that puts weights back outside the give-back pass (a release or a
// disable between frames, a timeline signal before the animation) while a
// multiplier has scaled its writes: it must find its own values, not the
// scaled copies, and the shape must settle at base × multiplier.
#include "characters/character_audio_lip_sync.h"
#include "characters/character_emotions.h"
#include "engine/audio/audio_clip.h"

using characters::CharacterAudioLipSync;
using characters::CharacterEmotions;

TEST(FaceRestoreOrder, AReleasedExpressionUnderAMultiplierLeavesOnlyTheScaledBase) {
  World w;
  eng::Object* c = w.Character({"Brow_Raise_Left", "Mouth_Smile_L"});
  auto* emotions = c->AddComponent<CharacterEmotions>();
  emotions->transitionSeconds = 0;
  c->AddComponent<BlendshapeMultipliers>()->brows = 1.2f;
  SetWeight(c, "Brow_Raise_Left", 5);  // held by nobody: the base
  w.Step();
  EXPECT_FLOAT_EQ(Weight(c, "Brow_Raise_Left"), 6);

  emotions->SetEmotionByName("Sorpresa");
  w.Step(3);
  EXPECT_FLOAT_EQ(Weight(c, "Brow_Raise_Left"), 96);  // (5 + 75) × 1.2
  emotions->ReleaseEmotion();
  EXPECT_EQ(emotions->CurrentEmotion(), "Nessuna");
  w.Step(3);
  EXPECT_FLOAT_EQ(Weight(c, "Brow_Raise_Left"), 6);

  // Switched off and on mid-expression: the base survives, so a later
  // expression starts from it.
  emotions->SetEmotionByName("Sorpresa");
  w.Step(3);
  c->SetActive(false);
  c->SetActive(true);
  w.Step(3);
  EXPECT_FLOAT_EQ(Weight(c, "Brow_Raise_Left"), 6);
  emotions->SetEmotionByName("Felicita");
  w.Step(3);
  EXPECT_FLOAT_EQ(Weight(c, "Brow_Raise_Left"), 6);
  EXPECT_FLOAT_EQ(Weight(c, "Mouth_Smile_L"), 70);  // the mouth zone is at 1
}

TEST(FaceRestoreOrder, DisablingAnOverlayUnderAMultiplierPutsTheBaseBack) {
  // Mid-blink under eyes 0.9: the lid goes back to 10 × 0.9.
  StackWorld blinking(0.9f);
  SetWeight(blinking.character, "Eye_Blink_L", 10);
  blinking.Step();
  blinking.blink->BlinkNow();
  blinking.Step(5);
  ASSERT_GT(Weight(blinking.character, "Eye_Blink_L"), 50);
  blinking.blink->SetEnabled(false);
  blinking.Step(2);
  EXPECT_FLOAT_EQ(Weight(blinking.character, "Eye_Blink_L"), 9);

  // Mid-speech under mouth 1.5: the mouth goes back to 4 × 1.5.
  World w;
  eng::Object* c = w.Character({"Mouth_Open", "V_Open"});
  auto* source = c->CreateChild("Voce")->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  std::vector<float> tone(48000);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(2 * 3.14159265f * 600 * static_cast<float>(i) / 48000);
  source->SetClip(eng::AudioClip::FromSamples("tono", 1, 48000, std::move(tone)));
  auto* lip = c->AddComponent<CharacterAudioLipSync>();
  c->AddComponent<BlendshapeMultipliers>()->mouth = 1.5f;
  SetWeight(c, "Mouth_Open", 4);
  w.Step();
  source->Play();
  w.Step(15);
  ASSERT_GT(Weight(c, "Mouth_Open"), 30);
  lip->SetEnabled(false);
  w.Step(2);
  EXPECT_FLOAT_EQ(Weight(c, "Mouth_Open"), 6);
}
