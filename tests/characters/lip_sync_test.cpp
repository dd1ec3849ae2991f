/*
 * Plays a silent clip through a CharacterLipSync and reads the mouth weights back after stepping
 * the engine. The cue follows the playhead alone, so the tests seek the mixer's voice to a chosen
 * time and step a frame before checking. LipWorld builds the character, its source and the
 * component; PlayAt starts, seeks and steps. The later tests cover refused or missing cue files,
 * the weights given back on release, and a change of cue file.
 */
#include <gtest/gtest.h>

#include "characters/character_lip_sync.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "face_test_support.h"

using namespace face_test;
using characters::CharacterLipSync;

namespace {

// Nothing covers 0.7 to 0.8, and "Q" has no viseme, so a seek can reach a gap, an unknown letter
// and a lower-case one.
const char* kCues = R"({"mouthCues": [{"start": 0, "end": 0.5, "value": "X"}, {"start": 0.5, "end": 0.7, "value": "d"},
                                      {"start": 0.8, "end": 1.0, "value": "B"}, {"start": 1.0, "end": 1.5, "value": "Q"}]})";

// Mono, so the frame count is also the sample count.
std::shared_ptr<const eng::AudioClip> Silence(float seconds) {
  const int frames = static_cast<int>(seconds * 48000);
  return eng::AudioClip::FromSamples("voce", 1, 48000, std::vector<float>(static_cast<size_t>(frames), 0.0f));
}

struct LipWorld : World {
  eng::Object* character = Character({"V_Open", "Mouth_Open", "V_Wide", "V_Tight", "Brow_Raise_L"});
  eng::AudioSource* source = nullptr;
  CharacterLipSync* lip = nullptr;
  explicit LipWorld(const char* cues = kCues, float offset = 0) {
    eng::Object* voice = character->CreateChild("Voce");
    source = voice->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(Silence(30));
    lip = character->AddComponent<CharacterLipSync>();
    // Off while the fields are filled, so the enabling below sees the final mode, cue file and
    // offset. Tests check the shape count and the JSON verdict before any Step.
    lip->SetEnabled(false);
    lip->mode = CharacterLipSync::LipSyncMode::RhubarbJson;
    lip->rhubarbJson = std::make_shared<eng::TextAsset>(eng::TextAsset{"cues", cues});
    // A 1/64 s frame is about 156 times this, so what remains of the way is far below the 1e-3
    // tolerance.
    lip->smoothingSeconds = 0.0001f;  // reach each target in one frame
    lip->audioOffsetSeconds = offset;
    lip->SetEnabled(true);
  }
  void PlayAt(double seconds) {
    lip->PlayAudio();
    // The voice is asked for after PlayAudio, so the seek lands on the one now playing.
    eng::AudioSystem::Of(engine).Mixer().SetTime(source->Voice(), seconds);
    Step();
  }
};

}  // namespace

TEST(CharacterLipSync, CueLettersDriveTheirVisemesAndReleaseGivesTheMouthBack) {
  LipWorld w;
  SetWeight(w.character, "Mouth_Open", 12);  // as the animation left it
  // Four of the five shapes: the brow is left out.
  EXPECT_EQ(w.lip->ControlledShapeCount(), 4);
  EXPECT_TRUE(w.lip->HasValidJson());
  w.PlayAt(0.6);  // "d" selects "D"
  EXPECT_EQ(w.lip->CurrentCue(), "d");
  EXPECT_NEAR(Weight(w.character, "V_Open"), 82, 1e-3);
  EXPECT_NEAR(Weight(w.character, "Mouth_Open"), 72, 1e-3);
  EXPECT_NEAR(Weight(w.character, "V_Wide"), 0, 1e-3);
  // The name matches without its "mesh." prefix and whatever the case.
  EXPECT_TRUE(w.lip->IsControllingShape("mesh.mouth_open"));
  EXPECT_FALSE(w.lip->IsControllingShape("Brow_Raise_L"));

  eng::AudioSystem::Of(w.engine).Mixer().SetTime(w.source->Voice(), 0.74);  // a gap: every target 0
  w.Step();
  EXPECT_EQ(w.lip->CurrentCue(), "X");
  // 0 and not 12: during a gap the component still holds the mouth and closes it.
  EXPECT_NEAR(Weight(w.character, "Mouth_Open"), 0, 1e-3);

  eng::AudioSystem::Of(w.engine).Mixer().SetTime(w.source->Voice(), 1.2);  // a letter with no viseme
  w.Step();
  // The cue is reported as the file writes it, even when it drives no shape.
  EXPECT_EQ(w.lip->CurrentCue(), "Q");
  EXPECT_NEAR(Weight(w.character, "V_Open"), 0, 1e-3);

  w.lip->StopAudio();
  // No Step since StopAudio: the release takes effect within the call.
  EXPECT_EQ(w.lip->CurrentCue(), "X");
  EXPECT_FLOAT_EQ(Weight(w.character, "Mouth_Open"), 12);  // the weight found when it took the mouth
}

TEST(CharacterLipSync, OffsetAndSmoothing) {
  LipWorld w(kCues, 20);
  // The offset is taken from the audio time: 20.6 - 20 = 0.6, inside the "d" cue. The seek to 10
  // below gives -10, before any cue.
  w.PlayAt(20.6);
  EXPECT_EQ(w.lip->CurrentCue(), "d");
  eng::AudioSystem::Of(w.engine).Mixer().SetTime(w.source->Voice(), 10);
  w.Step();
  EXPECT_EQ(w.lip->CurrentCue(), "X");  // before the offset: negative times

  // smoothing 0.06 s over a 0.06 s frame covers 1 - 1/e of the way.
  LipWorld s;
  s.lip->smoothingSeconds = 0.06f;
  s.lip->PlayAudio();
  eng::AudioSystem::Of(s.engine).Mixer().SetTime(s.source->Voice(), 0.55);
  // A single long frame from weight 0, so the expected value is 82 × 0.632, about 51.8. From 0.55
  // even a whole frame more stays inside the "d" cue, which ends at 0.7.
  s.Step(1, 0.06f);
  EXPECT_NEAR(Weight(s.character, "V_Open"), 82 * (1 - std::exp(-1.0f)), 1e-2);
}

TEST(CharacterLipSync, BadCueFilesAndMissingShapesWarn) {
  eng::LogCapture log;
  // The second cue starts at 0.4, before the first ends at 0.5, so the message points to index 1.
  LipWorld w(R"({"mouthCues": [{"start": 0, "end": 0.5, "value": "A"}, {"start": 0.4, "end": 0.6, "value": "B"}]})");
  EXPECT_FALSE(w.lip->HasValidJson());
  // The reason names the file and the cue.
  EXPECT_TRUE(log.Contains(
      "CharacterLipSync: JSON Rhubarb non valido: Intervalli mouthCues non validi o sovrapposti (cues.json, mouthCues[1])"));
  // 0.3 lies inside the first cue, so "X" shows that one bad interval discards the whole list.
  w.PlayAt(0.3);
  EXPECT_EQ(w.lip->CurrentCue(), "X");  // never drives without valid cues

  log.Clear();
  World bare;
  eng::Object* c = bare.Character({"Brow_Raise_L"});
  auto* lip = c->AddComponent<CharacterLipSync>();
  // The whole list is compared: adding the component gives this warning and no other.
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"CharacterLipSync: nessun blendshape compatibile trovato. Controlla "
                                                     "la radice del personaggio e i nomi delle forme."});
  log.Clear();
  lip->PlayAudio();
  EXPECT_TRUE(log.Contains("CharacterLipSync: assegna un AudioSource con una clip audio."));
  EXPECT_FALSE(lip->UsesShape("V_Explosive"));  // no mesh has it
}

TEST(CharacterLipSync, TheAudioEndingByItselfReleasesTheMouth) {
  LipWorld w;
  w.source->SetClip(Silence(0.7f));
  SetWeight(w.character, "V_Open", 5);
  w.PlayAt(0.6);
  EXPECT_NEAR(Weight(w.character, "V_Open"), 82, 1e-3);
  // With the frame in PlayAt that makes 11 frames since the seek: 0.6 + 11/64 is about 0.77 s,
  // past the 0.7 s clip. StopAudio is never called here.
  w.Step(10);  // past the clip's end
  EXPECT_FALSE(w.source->IsPlaying());
  EXPECT_FLOAT_EQ(Weight(w.character, "V_Open"), 5);
}

TEST(CharacterLipSync, AMissingCueFileWarnsAndTheSceneStillPlays) {
  eng::LogCapture log;
  World w;
  eng::Scene& s = w.engine.scenes().LoadSceneFromText("Voce", R"({"objects": [
    {"name": "Presentatore", "components": [{"type": "CharacterLipSync", "mode": 1, "rhubarbJson": "non_esiste"}]},
    {"name": "Altro", "components": [{"type": "AudioSource"}]}]})", "voce.json");
  // This object comes after the one with the missing file, so finding it shows that loading went
  // on.
  ASSERT_NE(s.Find("Altro"), nullptr);
  auto* lip = s.Find("Presentatore")->GetComponent<CharacterLipSync>();
  ASSERT_NE(lip, nullptr);
  ASSERT_NE(lip->rhubarbJson, nullptr);
  EXPECT_EQ(lip->rhubarbJson->name, "non_esiste");  // kept, so saving the scene keeps it
  w.Step();
  EXPECT_FALSE(lip->HasValidJson());
  const auto warnings = log.Warnings();
  // Fatal, because the two lines are indexed below: first the scene loader's, then the
  // component's.
  ASSERT_GE(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "voce.json: objects[0] \"Presentatore\".components[0] (CharacterLipSync).rhubarbJson: no text resource "
            "'non_esiste' (missing or too large)");
  EXPECT_EQ(warnings[1], "CharacterLipSync: JSON Rhubarb non valido: file 'non_esiste' non trovato o troppo grande");
}

TEST(CharacterLipSync, AMissingCueFileWithAHugeNameIsNamedByAnExcerpt) {
  eng::LogCapture log;
  World w;
  const std::string name(100000, 'x');
  w.engine.scenes().LoadSceneFromText(
      "Voce", R"({"objects": [{"name": "P", "components": [{"type": "CharacterLipSync", "mode": 1, "rhubarbJson": ")" +
                  name + R"("}]}]})",
      "voce.json");
  w.Step();
  const auto warnings = log.Warnings();
  ASSERT_GE(warnings.size(), 2u);
  // The name alone has 100000 characters, so no warning can hold it whole and pass.
  for (const auto& warning : warnings) EXPECT_LT(warning.size(), 1000u) << warning.substr(0, 200);
}

TEST(CharacterLipSync, ACueFileIsReadAgainOnlyWhenItChanges) {
  LipWorld w;
  w.PlayAt(0.6);
  EXPECT_EQ(w.lip->CurrentCue(), "d");
  w.PlayAt(0.6);  // the same file again
  EXPECT_EQ(w.lip->CurrentCue(), "d");
  // Another file: its cues replace the old ones at the next rebinding.
  w.lip->rhubarbJson =
      std::make_shared<eng::TextAsset>(eng::TextAsset{"altre", R"({"mouthCues": [{"start": 0, "end": 2, "value": "B"}]})"});
  // At 0.6 the old list would give "d", so "B" can only come from the new file.
  w.PlayAt(0.6);
  EXPECT_EQ(w.lip->CurrentCue(), "B");
  // Captured from here on, so the count below holds only what the broken file causes.
  eng::LogCapture log;
  w.lip->rhubarbJson = std::make_shared<eng::TextAsset>(eng::TextAsset{"rotte", "{"});
  w.PlayAt(0.6);
  w.PlayAt(0.6);  // refused once, warned at each rebinding
  EXPECT_FALSE(w.lip->HasValidJson());
  EXPECT_GE(log.Warnings().size(), 2u);
}
