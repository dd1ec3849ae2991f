#include <gtest/gtest.h>

#include <cmath>

#include "characters/audio_output_tap.h"
#include "characters/blendshape_multipliers.h"
#include "characters/character_audio_lip_sync.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "face_test_support.h"

using namespace face_test;
using characters::CharacterAudioLipSync;

namespace {

std::shared_ptr<const eng::AudioClip> Tone(float hz, float amplitude, float seconds) {
  const int n = static_cast<int>(seconds * 48000);
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = amplitude * std::sin(2 * 3.14159265f * hz * i / 48000.0f);
  return eng::AudioClip::FromSamples("tono", 1, 48000, std::move(s));
}

std::vector<float> Window(float hz, float amplitude) {
  std::vector<float> w(2048);
  for (int i = 0; i < 2048; ++i) w[static_cast<size_t>(i)] = amplitude * std::sin(2 * 3.14159265f * hz * i / 48000.0f);
  return w;
}

struct VoiceWorld : World {
  eng::Object* character = Character({"Mouth_Open", "V_Open", "V_Wide", "V_Tight_O", "V_Dental_Lip"});
  eng::AudioSource* source = nullptr;
  CharacterAudioLipSync* lip = nullptr;
  VoiceWorld() {
    source = character->CreateChild("Voce")->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(Tone(600, 0.3f, 1.0f));
    lip = character->AddComponent<CharacterAudioLipSync>();
  }
};

}  // namespace

TEST(CharacterAudioLipSync, AnalysisOfOneWindow) {
  CharacterAudioLipSync lip;
  // Silence: no target moves.
  auto quiet = Window(600, 0.004f);
  EXPECT_EQ(lip.AnalyzeWindow(quiet.data(), 48000, kDt), (CharacterAudioLipSync::Targets{}));
  // The first loud frame: every band equals its running average.
  auto loud = Window(600, 0.3f);
  const auto t = lip.AnalyzeWindow(loud.data(), 48000, kDt);
  EXPECT_FLOAT_EQ(t[0], 1);  // the syllable sets the peak: level 1
  EXPECT_FLOAT_EQ(t[2], 0.6f);
  EXPECT_FLOAT_EQ(t[1], 0);
  EXPECT_FLOAT_EQ(t[3], 0);
  EXPECT_FLOAT_EQ(t[4], 0);
  // A rate of 0 gives bins no frequency: the level alone, no division by zero.
  CharacterAudioLipSync noRate;
  const auto r = noRate.AnalyzeWindow(loud.data(), 0, kDt);
  EXPECT_FLOAT_EQ(r[0], 1);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(r[static_cast<size_t>(i)], 0) << i;
  // Later, a band above its own running average drives its shape: a low
  // tone after the 600 Hz ones rounds the mouth.
  for (int i = 0; i < 30; ++i) lip.AnalyzeWindow(loud.data(), 48000, kDt);
  auto low = Window(200, 0.3f);
  const auto round = lip.AnalyzeWindow(low.data(), 48000, kDt);
  EXPECT_GT(round[1], 0.5f);
  EXPECT_EQ(round[3], 0);
}

TEST(CharacterAudioLipSync, SpeaksThroughItsTapAndGivesTheMouthBackAfterwards) {
  VoiceWorld w;
  SetWeight(w.character, "Mouth_Open", 10);  // no animation: held by nobody
  w.Step();                                 // binds and adds the tap
  ASSERT_NE(w.source->object()->GetComponent<characters::AudioOutputTap>(), nullptr);
  w.source->Play();
  float top = 0;
  for (int i = 0; i < 20; ++i) {
    w.Step();
    top = std::max(top, Weight(w.character, "Mouth_Open"));
  }
  EXPECT_TRUE(w.lip->IsSpeaking());
  EXPECT_GT(top, 40);
  EXPECT_GT(Weight(w.character, "V_Open"), 20);
  EXPECT_TRUE(w.lip->IsControllingShape("Mouth_Open"));
  w.Step(100);  // the clip ends after one second; the drivers fall
  EXPECT_FALSE(w.source->IsPlaying());
  EXPECT_FALSE(w.lip->IsSpeaking());
  EXPECT_FLOAT_EQ(Weight(w.character, "Mouth_Open"), 10);  // exactly as before: nothing crept
}

TEST(CharacterAudioLipSync, AMouthUnderAMouthMultiplierNeverStaysOpen) {
  VoiceWorld w;
  auto* mult = w.character->AddComponent<characters::BlendshapeMultipliers>();
  mult->mouth = 1.5f;
  SetWeight(w.character, "Mouth_Open", 10);
  w.Step();
  w.source->Play();
  w.Step(140);
  EXPECT_FALSE(w.lip->IsSpeaking());
  EXPECT_FLOAT_EQ(Weight(w.character, "Mouth_Open"), 15);  // 10 × 1.5, as before the speech
}

TEST(CharacterAudioLipSync, WarnsWithoutSourceOrShapesAndDisablingGivesBack) {
  eng::LogCapture log;
  World bare;
  auto* lip = bare.Character({"Brow_Raise_L"})->AddComponent<CharacterAudioLipSync>();
  bare.Step();
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                "CharacterAudioLipSync: nessun AudioSource assegnato o trovato nei figli.",
                                "CharacterAudioLipSync: nessun blendshape della bocca trovato. Controlla i nomi in Shapes."}));
  EXPECT_FALSE(lip->IsSpeaking());

  VoiceWorld w;
  w.Step();
  w.source->Play();
  w.Step(10);
  ASSERT_GT(Weight(w.character, "Mouth_Open"), 1);
  w.lip->SetEnabled(false);
  EXPECT_FLOAT_EQ(Weight(w.character, "Mouth_Open"), 0);
  EXPECT_EQ(w.lip->AudioLevel(), 0);
}
