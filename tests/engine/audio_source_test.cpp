/*
 * Drives an AudioSource through a real engine: a small scene is built from JSON text, the engine
 * is stepped by a fixed time, and the results are read back from the source, the mixer's voice or
 * the captured log. The fixture writes the sound file and sets the resource root before a scene
 * names the clip. Playback is checked by time, by rendered samples and by spectrum, and failures
 * by the exact warnings they log. The engine and its mixer belong to the fixture, so the voices
 * counted in a test are its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_test_support.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/storage/resources.h"

namespace eng {
namespace {

using namespace audiotest;

// A power of two, so sums of steps are exact in floating point: 32 steps make precisely the 0.5 s
// of the clip, and the end of playback can be pinned to one step.
constexpr float kDt = 1.0f / 64;

// An engine, and a content folder with sounds/beep.wav: 0.5 s of 0.5 at 8 kHz.
class AudioSourceTest : public AudioSystemTest {
 protected:
  // The order matters: the folder must exist before the file is written, and the root must be set
  // before a scene is loaded, because a clip named "beep" is looked up as sounds/beep.wav under
  // it.
  void SetUp() override {
    AudioSystemTest::SetUp();
    fs::create_directories(dir_.path() / "sounds");
    WriteSound(dir_.path() / "sounds" / "beep.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000,
               std::vector<float>(4000, 0.5f));
    Resources::Of(engine_).SetRoot(dir_.path());
  }

  // One object "Speaker" with an AudioSource configured by `fields` (JSON
  // members after the type).
  AudioSource* LoadSpeaker(const std::string& fields, bool active = true) {
    // The comma is added only when there are fields, so an empty string still gives valid JSON
    // with nothing but the type, leaving every field at its default.
    const std::string text = R"({"objects": [{"name": "Speaker", "active": )" + std::string(active ? "true" : "false") +
                             R"(, "components": [{"type": "AudioSource")" + (fields.empty() ? "" : ", " + fields) +
                             "}]}]}";
    Scene& scene = engine_.scenes().LoadSceneFromText("test", text, "test.json");
    // The component belongs to the loaded scene, so the pointer is good only until its object is
    // destroyed or the scene unloaded.
    return scene.Find("Speaker")->GetComponent<AudioSource>();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kDt);
  }

  TempDir dir_;
};

TEST_F(AudioSourceTest, ASceneFileConfiguresTheSourceAndItPlaysWhenActivated) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep", "volume": 0.5, "outputGroup": "Fx")");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_EQ(source->Clip()->Name(), "beep");
  EXPECT_FLOAT_EQ(source->Length(), 0.5f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_EQ(audio_.Mixer().Group(source->Voice()), "Fx");
  EXPECT_FLOAT_EQ(audio_.Mixer().Volume(source->Voice()), 0.5f);
  EXPECT_TRUE(source->IsPlaying()) << "plays on activation by default";

  // 0.5 s in frames of 1/64 s: still sounding after 31, over after 32.
  Steps(31);
  EXPECT_TRUE(source->IsPlaying());
  Steps(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceKeepsPlaying) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep", "loop": true)");
  Steps(200);
  EXPECT_TRUE(source->IsPlaying());
  // 200 steps are 3.125 s, six whole loops and 0.125 s into the seventh; the time reported is the
  // position within the clip, not the total played.
  EXPECT_NEAR(source->Time(), std::fmod(200 * kDt, 0.5), 1e-6);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryActivationAndDeactivationStops) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep")", /*active=*/false);
  EXPECT_FALSE(source->IsPlaying());
  Object* speaker = source->object();

  speaker->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  Steps(10);
  speaker->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  speaker->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  // The ten steps before the deactivation had reached 10/64 = 0.15625 s, so a source that merely
  // resumed would fail here.
  EXPECT_EQ(source->Time(), 0.0) << "starts again from the beginning";

  // Disabling the component alone, with its object still active, must stop the sound too.
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeItWaitsForPlay) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep", "playOnAwake": false)");
  Steps(2);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());

  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying()) << "nothing to play";
  EXPECT_EQ(source->Length(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingAnInactiveSourceWarnsAndDoesNothing) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep", "playOnAwake": false)", /*active=*/false);
  // Created after the load, so that the one entry expected below can come only from Play.
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "[Audio] AudioSource non attivo: non posso riprodurlo.");
  EXPECT_EQ(log.Entries()[0].context, "Speaker");
}

TEST_F(AudioSourceTest, VolumeSetterReachesThePlayingVoice) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep", "loop": true)");
  float lastSample = -1;
  source->AddFilter([&](float* data, int, int) { lastSample = data[0]; });
  struct Case {
    float set, expected;
  };
  // Values outside 0 to 1 are clamped, not refused: 2 becomes 1 and -1 becomes 0, both in what
  // Volume returns and in the sound.
  for (const Case c : {Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
    source->SetVolume(c.set);
    EXPECT_EQ(source->Volume(), c.expected);
    // The filter runs only when audio is rendered, so a step is needed before lastSample shows the
    // new volume. It hears the samples after the volume is applied: 0.5 * 0.25 = 0.125 in the
    // first case.
    Steps(1);
    EXPECT_FLOAT_EQ(lastSample, 0.5f * c.expected) << "volume " << c.set;
  }
}

TEST_F(AudioSourceTest, OutputSamplesAndSpectrumFollowWhatThePlayingSourceSends) {
  // A 1875 Hz sine at 48 kHz: bin 80 of a 1024-bin spectrum (23.4375 Hz a bin).
  AudioSource* source = LoadSpeaker(R"("playOnAwake": false, "loop": true, "volume": 0.5)");
  std::vector<float> sine(48000);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(2.0f * 3.14159265f * 1875.0f * i / 48000.0f);
  source->SetClip(AudioClip::FromSamples("sine", 1, 48000, sine));
  source->Play();
  std::vector<float> samples(512, -1.0f);
  std::vector<float> bins(1024, -1.0f);
  // This read succeeds with zeros, and it also starts the recording; without it the steps below
  // would leave nothing to read.
  ASSERT_TRUE(source->ReadSpectrum(bins, 0));
  EXPECT_EQ(bins, std::vector<float>(1024, 0.0f)) << "nothing recorded before the first read";

  // With the null device the source now renders for its reader: three
  // frames of 750 samples fill the 2048 the spectrum needs.
  Steps(3);
  ASSERT_TRUE(source->ReadOutput(samples, 1));
  // Three steps of 48000 / 64 = 750 frames play samples 0 to 2249, so the last one, halved by the
  // volume, must end the buffer. It is read from channel 1, which shows that a mono clip reaches
  // both channels.
  const float newest = sine[2250 - 1] * 0.5f;
  EXPECT_FLOAT_EQ(samples.back(), newest);
  ASSERT_TRUE(source->ReadSpectrum(bins, 0));
  EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 80);
  // A sine centred on a bin peaks at its amplitude times the window's mean, here 0.5 from the
  // volume times 0.35875, about 0.179.
  EXPECT_NEAR(bins[80], 0.5 * 0.35875, 2e-3);

  // 1000 is not a power of two, and channel 2 does not exist in a stereo mix. A refused read
  // returns false and leaves the buffer as it was, hence the -1 fill.
  std::vector<float> odd(1000, -1.0f);
  EXPECT_FALSE(source->ReadSpectrum(odd, 0));
  EXPECT_FALSE(source->ReadSpectrum(bins, 2));
  EXPECT_EQ(odd, std::vector<float>(1000, -1.0f));

  source->Stop();
  ASSERT_TRUE(source->ReadOutput(samples, 0));
  EXPECT_EQ(samples, std::vector<float>(512, 0.0f)) << "a stopped source is silent";
}

TEST_F(AudioSourceTest, GroupLevelsScaleTheSourceInTheMix) {
  AudioSource* music = LoadSpeaker(R"("clip": "beep", "loop": true, "outputGroup": "Music")");
  ASSERT_TRUE(music->IsPlaying());
  // -6.0206 dB is a gain of 10^(-6.0206 / 20) = 0.5, so the clip's 0.5 comes out as 0.25.
  audio_.Mixer().SetFloat("MusicVolume", -6.0206f);
  std::vector<float> out(2);
  audio_.Mixer().Render(out.data(), 1);
  EXPECT_NEAR(out[0], 0.25f, 1e-4f);

  LogCapture log;
  // An unknown name changes nothing: the source stays in "Music". Moving to "Fx", whose level was
  // not touched, then brings back the full 0.5.
  EXPECT_FALSE(music->SetOutputGroup("Nowhere"));
  EXPECT_EQ(music->outputGroup, "Music");
  EXPECT_TRUE(music->SetOutputGroup("Fx"));
  audio_.Mixer().Render(out.data(), 1);
  EXPECT_NEAR(out[0], 0.5f, 1e-4f);
  EXPECT_EQ(log.Warnings(), std::vector<std::string>{"[Audio] Gruppo del mixer sconosciuto: \"Nowhere\"."});
}

TEST_F(AudioSourceTest, BadClipsAndGroupsInASceneFileWarnAndTheSceneStillLoads) {
  LogCapture log;
  AudioSource* source = LoadSpeaker(R"("clip": "missing", "outputGroup": "Voci")");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FALSE(source->IsPlaying());
  // In a scene file there is no earlier group to keep, so an unknown one falls back to "Master",
  // whereas SetOutputGroup refuses it and keeps the current group.
  EXPECT_EQ(audio_.Mixer().Group(source->Voice()), "Master");
  const std::vector<std::string> warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 3u);
  // rfind with position 0 tests only the start of the message, so whatever reason follows the path
  // is free to vary.
  EXPECT_EQ(warnings[0].rfind("[Audio] Clip audio non caricata: \"" + (dir_.path() / "sounds" / "missing.wav").string(), 0),
            0u)
      << warnings[0];
  EXPECT_EQ(warnings[1],
            "[Audio] test.json: objects[0] \"Speaker\".components[0] (AudioSource).clip: clip audio non disponibile.");
  EXPECT_EQ(warnings[2], "[Audio] Gruppo del mixer sconosciuto: \"Voci\"; uso \"Master\".");

  // A clip of the wrong JSON type is an error that stops the load, unlike a well-formed name whose
  // file is missing, which only warns.
  try {
    LoadSpeaker(R"("clip": 5)");
    FAIL() << "a clip must be named by text";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("expected an audio clip name, found"), std::string::npos) << e.what();
  }
}

TEST_F(AudioSourceTest, RegistryDescribesTheSourceAndCallsItsOperations) {
  const TypeInfo* type = Registry::Get().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> fields;
  for (const FieldInfo* f : type->AllFields()) fields.push_back(f->name);
  // Compares order as well as names, so reordering the registered fields fails here.
  EXPECT_EQ(fields, (std::vector<std::string>{"clip", "volume", "loop", "playOnAwake", "outputGroup"}));
  EXPECT_EQ(type->Defaults(),
            json({{"clip", nullptr}, {"volume", 1.0}, {"loop", false}, {"playOnAwake", true}, {"outputGroup", "Master"}}));

  // With playOnAwake off, the source can be playing later only because the "Play" operation was
  // called by name.
  AudioSource* source = LoadSpeaker(R"("playOnAwake": false)");
  EXPECT_TRUE(CallOperation(*source, "SetClipByName", std::string("beep")));
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_TRUE(CallOperation(*source, "SetVolume", 0.3f));
  EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
  EXPECT_TRUE(CallOperation(*source, "Play"));
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(CallOperation(*source, "Stop"));
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ClonesGetTheirOwnVoiceAndDestructionFreesIt) {
  AudioSource* source = LoadSpeaker(R"("clip": "beep", "volume": 0.5)");
  const int voicesBefore = audio_.Mixer().VoiceCount();
  Object* copy = Instantiate(*source->object(), nullptr);
  auto* cloned = copy->GetComponent<AudioSource>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(cloned->Voice(), source->Voice());
  EXPECT_EQ(audio_.Mixer().VoiceCount(), voicesBefore + 1);
  EXPECT_FLOAT_EQ(cloned->Volume(), 0.5f);
  // The copy starts by itself, since playOnAwake is on by default and its activation counts like
  // any other.
  EXPECT_TRUE(cloned->IsPlaying());

  source->Stop();
  EXPECT_TRUE(cloned->IsPlaying()) << "stopping the original leaves the copy alone";

  Destroy(copy);
  // The voice count is checked after a step, which gives the destruction requested above time to
  // take effect.
  Steps(1);
  EXPECT_EQ(audio_.Mixer().VoiceCount(), voicesBefore);
  engine_.scenes().UnloadAll();
  EXPECT_EQ(audio_.Mixer().VoiceCount(), 0);
}

}  // namespace
}  // namespace eng
