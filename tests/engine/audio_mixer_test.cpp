/*
 * Tests the mixer with no device behind it: voices get clips whose samples are known, a chosen
 * number of frames is rendered or advanced on the calling thread, and the result is compared with
 * computed values. A voice's samples are scaled by its volume and pass through its filters in
 * order, then take the level of its group and that group's parents before they are summed. Since
 * no device runs in the background, end points and the clock can be checked to the frame. The test
 * of the mixer's lock is the one that brings in a helper thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio_test_support.h"
#include "engine/core/log.h"

namespace eng {
namespace {

using namespace audiotest;

// Returns interleaved samples, with frame i at 2 * i for the left side and 2 * i + 1 for the
// right. The fill of -99 would show a sample that Render didn't write.
std::vector<float> Render(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::kChannels, -99.0f);
  mixer.Render(out.data(), frames);
  return out;
}

// The clip has to be set before Play: a new clip stops the voice, and without a clip Play does
// nothing.
VoiceId PlayingVoice(AudioMixer& mixer, std::shared_ptr<const AudioClip> clip, const std::string& group = "Master") {
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, std::move(clip));
  EXPECT_TRUE(mixer.SetGroup(v, group));
  mixer.Play(v);
  return v;
}

TEST(AudioMixerTest, VoiceVolumeAndGroupLevelsScaleTheMix) {
  // expected is the gain on the clip's 0.8: the voice volume times 10^(dB/20) for each group on
  // the way up to Master, where -6.0206 dB is 0.5. A request for 40 dB is held at 20 dB, a factor
  // of 10, so volume 0.1 gives 1.0. The case with gain 2 expects 1.6, so the mixer must not clip
  // at 1.
  struct Case {
    const char* what;
    float volume;
    const char* group;
    float masterDb, musicDb, fxDb;
    float expected;
  };
  const Case cases[] = {
      {"unity", 1.0f, "Fx", 0, 0, 0, 1.0f},
      {"fx -6.02 dB is half", 1.0f, "Fx", 0, 0, -6.0206f, 0.5f},
      {"voice volume", 0.25f, "Fx", 0, 0, 0, 0.25f},
      {"volume and group multiply", 0.5f, "Fx", 0, 0, -6.0206f, 0.25f},
      {"-80 dB is silent", 1.0f, "Fx", 0, 0, -80, 0.0f},
      {"below -80 dB is silent", 1.0f, "Music", 0, -200, 0, 0.0f},
      {"master scales its children", 1.0f, "Music", -6.0206f, -6.0206f, 0, 0.25f},
      {"a sibling group does not", 1.0f, "Music", 0, 0, -80, 1.0f},
      {"master only", 1.0f, "Master", -6.0206f, -80, -80, 0.5f},
      {"gain above 0 dB", 1.0f, "Fx", 0, 0, 6.0206f, 2.0f},
      {"clamped at +20 dB", 0.1f, "Fx", 0, 0, 40, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer mixer;
    const VoiceId v = PlayingVoice(mixer, ConstantClip(0.8f, 48000, 48000), c.group);
    mixer.SetVolume(v, c.volume);
    ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.masterDb));
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", c.musicDb));
    ASSERT_TRUE(mixer.SetFloat("FxVolume", c.fxDb));
    // The level is checked from the first sample on, so what was set before rendering has to apply
    // at once, without a fade.
    const std::vector<float> out = Render(mixer, 300);
    for (float s : out) ASSERT_NEAR(s, 0.8f * c.expected, 1e-4f);
  }
}

TEST(AudioMixerTest, ParametersAreReadBackClampedAndUnknownOnesWarn) {
  AudioMixer mixer;
  float dB = 1;
  for (const char* name : {"MasterVolume", "MusicVolume", "FxVolume"}) {
    ASSERT_TRUE(mixer.GetFloat(name, &dB)) << name;
    EXPECT_EQ(dB, 0.0f) << name;
  }
  ASSERT_TRUE(mixer.SetFloat("MusicVolume", -1.94f));
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", &dB));
  EXPECT_FLOAT_EQ(dB, -1.94f);
  ASSERT_TRUE(mixer.SetFloat("FxVolume", -300.0f));
  ASSERT_TRUE(mixer.GetFloat("FxVolume", &dB));
  EXPECT_EQ(dB, AudioMixer::kSilentDb);

  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("Volume", -3.0f));
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
  // 5 is a marker: a failed GetFloat must not write to the variable.
  dB = 5;
  EXPECT_FALSE(mixer.GetFloat("Volume", &dB));
  EXPECT_EQ(dB, 5.0f);
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", &dB));
  EXPECT_FLOAT_EQ(dB, -1.94f) << "a refused value leaves the level alone";
  // Three calls fail but only two warnings are expected: the GetFloat on the unknown name adds
  // none after SetFloat has reported it.
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                "[Audio] Parametro del mixer sconosciuto: \"Volume\".",
                                "[Audio] Valore non numerico per il parametro del mixer \"MusicVolume\".",
                            }));
}

TEST(AudioMixerTest, GroupsRouteThroughTheirParents) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.AddGroup("Voices", "Fx", "VoicesVolume"));
  const VoiceId v = PlayingVoice(mixer, ConstantClip(1.0f, 4800, 48000), "Voices");
  EXPECT_EQ(mixer.Group(v), "Voices");
  mixer.SetFloat("VoicesVolume", -6.0206f);
  mixer.SetFloat("FxVolume", -6.0206f);
  mixer.SetFloat("MasterVolume", -6.0206f);
  // Three groups at half level each: 0.5 × 0.5 × 0.5 = 0.125.
  EXPECT_NEAR(Render(mixer, 1)[0], 0.125f, 1e-4f);

  LogCapture log;
  // Refused in turn for a name already in use, an unknown parent, and a parameter that belongs to
  // Fx. SetGroup then fails on an unknown group, which makes four warnings.
  EXPECT_FALSE(mixer.AddGroup("Voices", "Master", "Other"));
  EXPECT_FALSE(mixer.AddGroup("Crowd", "Nowhere", "CrowdVolume"));
  EXPECT_FALSE(mixer.AddGroup("Crowd", "Master", "FxVolume"));
  EXPECT_FALSE(mixer.SetGroup(v, "Nowhere"));
  EXPECT_EQ(mixer.Group(v), "Voices") << "a refused routing keeps the old one";
  EXPECT_EQ(log.Warnings().size(), 4u);
  EXPECT_FALSE(mixer.HasGroup("Crowd"));
}

TEST(AudioMixerTest, MonoPlaysOnBothChannelsAndStereoKeepsItsSides) {
  // Clip and output share 8000 Hz, so no interpolation takes place and the samples can be compared
  // exactly.
  AudioMixer mixer(8000);
  PlayingVoice(mixer, AudioClip::FromSamples("mono", 1, 8000, RampSamples(64, 1)));
  std::vector<float> out = Render(mixer, 64);
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(out[2 * i], Ramp(i, 0));
    ASSERT_EQ(out[2 * i + 1], Ramp(i, 0));
  }

  AudioMixer stereoMixer(8000);
  PlayingVoice(stereoMixer, AudioClip::FromSamples("stereo", 2, 8000, RampSamples(64, 2)));
  out = Render(stereoMixer, 64);
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(out[2 * i], Ramp(i, 0));
    ASSERT_EQ(out[2 * i + 1], Ramp(i, 1));
  }
}

TEST(AudioMixerTest, ClipsAtAnotherRateAreResampledToTheOutput) {
  // 24 kHz into 48 kHz: every other output frame lies halfway between two
  // clip frames.
  AudioMixer mixer(48000);
  const VoiceId v = PlayingVoice(mixer, AudioClip::FromSamples("ramp", 1, 24000, {0.0f, 0.5f, 1.0f, 0.0f}));
  const std::vector<float> out = Render(mixer, 10);
  // Output frame n reads the clip at n / 2: frame 1 lies between 0.0 and 0.5 and gives 0.25, frame
  // 5 lies between 1.0 and 0.0 and gives 0.5. Frames 8 and 9 are past the end and silent.
  const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
  EXPECT_FALSE(mixer.IsPlaying(v)) << "4 frames at 24 kHz last 8 frames at 48 kHz";
}

TEST(AudioMixerTest, ANonLoopingVoiceStopsOnTheFrameItsClipEnds) {
  // 0.5 s at 8 kHz is 24000 frames at 48 kHz.
  AudioMixer mixer;
  const VoiceId v = PlayingVoice(mixer, ConstantClip(0.5f, 4000, 8000));
  Render(mixer, 23999);
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_NEAR(mixer.Time(v), 23999.0 / 48000.0, 1e-9);
  std::vector<float> out = Render(mixer, 2);
  // This frame falls at clip position 3999.83, beyond the last clip frame, 3999. The value must
  // stay 0.5 there instead of sinking toward the silence that follows.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_EQ(out[2], 0.0f) << "nothing after the last frame";
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.Time(v), 0.0) << "an ended voice rewinds";
}

TEST(AudioMixerTest, ALoopingVoiceWrapsAroundAndKeepsPlaying) {
  AudioMixer mixer(8000);
  const VoiceId v = PlayingVoice(mixer, AudioClip::FromSamples("ramp", 1, 8000, RampSamples(100, 1)));
  mixer.SetLoop(v, true);
  // 250 frames are two full passes and 50 frames of a third, which is where Time must stand
  // afterwards.
  const std::vector<float> out = Render(mixer, 250);
  for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], Ramp(i % 100, 0)) << "frame " << i;
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_NEAR(mixer.Time(v), 50.0 / 8000.0, 1e-12);
}

TEST(AudioMixerTest, PlayStopAndClipChangesControlTheVoice) {
  AudioMixer mixer(8000);
  const VoiceId v = mixer.CreateVoice();
  mixer.Play(v);
  EXPECT_FALSE(mixer.IsPlaying(v)) << "no clip, nothing to play";

  mixer.SetClip(v, AudioClip::FromSamples("ramp", 1, 8000, RampSamples(100, 1)));
  mixer.Play(v);
  Render(mixer, 30);
  mixer.Play(v);  // restarts from the beginning
  EXPECT_EQ(Render(mixer, 1)[0], Ramp(0, 0));

  // Seeking moves a playing voice without stopping it, and takes effect on the very next frame
  // rendered.
  mixer.SetTime(v, 50.0 / 8000.0);
  EXPECT_EQ(Render(mixer, 1)[0], Ramp(50, 0));

  mixer.Stop(v);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_EQ(mixer.Time(v), 0.0);
  EXPECT_EQ(Render(mixer, 1)[0], 0.0f);

  mixer.Play(v);
  mixer.SetClip(v, ConstantClip(1.0f, 10, 8000));
  EXPECT_FALSE(mixer.IsPlaying(v)) << "a new clip stops the voice";

  mixer.SetClip(v, AudioClip::FromSamples("empty", 1, 8000, {}));
  mixer.Play(v);
  // Render still has to write all 8 samples, as zeros, though the clip has no frame to give.
  EXPECT_EQ(Render(mixer, 4), std::vector<float>(8, 0.0f));
  EXPECT_FALSE(mixer.IsPlaying(v)) << "an empty clip ends at once";
}

TEST(AudioMixerTest, DestroyedVoiceHandlesStayHarmless) {
  AudioMixer mixer;
  const VoiceId old = PlayingVoice(mixer, ConstantClip(1.0f, 48000, 48000));
  mixer.DestroyVoice(old);
  EXPECT_FALSE(mixer.IsValid(old));
  EXPECT_EQ(mixer.VoiceCount(), 0);

  const VoiceId reused = mixer.CreateVoice();  // takes the freed slot
  // The slot is shared but the handle must differ, otherwise the calls on old below would act on
  // the new voice.
  EXPECT_NE(reused, old);
  mixer.SetClip(old, ConstantClip(1.0f, 48000, 48000));
  mixer.Play(old);
  mixer.SetVolume(old, 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(old));
  EXPECT_EQ(mixer.Clip(reused), nullptr) << "the old handle reaches nothing";
  EXPECT_EQ(mixer.AddFilter(old, [](float*, int, int) {}), 0u);
  EXPECT_EQ(Render(mixer, 8), std::vector<float>(16, 0.0f));
  // Destroying the old handle twice must not take the new voice with it.
  mixer.DestroyVoice(old);
  EXPECT_TRUE(mixer.IsValid(reused));
}

TEST(AudioMixerTest, FiltersSeeTheVoiceAfterItsVolumeAndBeforeItsGroup) {
  AudioMixer mixer(8000);
  const VoiceId v = PlayingVoice(mixer, AudioClip::FromSamples("ramp", 2, 8000, RampSamples(1500, 2)), "Fx");
  mixer.SetVolume(v, 0.5f);
  mixer.SetFloat("FxVolume", -80.0f);  // the filter still hears a muted group
  std::vector<float> seen;
  std::vector<double> blockTimes;
  int channels = 0;
  // The filter calls DspTime, so the mixer has to allow that from inside Render.
  mixer.AddFilter(v, [&](float* data, int frames, int ch) {
    channels = ch;
    blockTimes.push_back(mixer.DspTime());
    seen.insert(seen.end(), data, data + static_cast<size_t>(frames) * ch);
  });

  const std::vector<float> out = Render(mixer, 2000);  // blocks of 1024 and 976 frames
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(blockTimes, (std::vector<double>{0.0, 1024.0 / 8000})) << "the clock reads each block's start";
  // 2000 frames of 2 channels. The clip ends at frame 1500, inside the second block, and the
  // filter still gets that block whole, with zeros from index 3000 on.
  ASSERT_EQ(seen.size(), 4000u);
  for (int i = 0; i < 1500; ++i)
    for (int c = 0; c < 2; ++c) ASSERT_EQ(seen[2 * i + c], 0.5f * Ramp(i, c)) << i;
  for (size_t i = 3000; i < seen.size(); ++i) ASSERT_EQ(seen[i], 0.0f) << "after the end";
  for (float s : out) ASSERT_EQ(s, 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(v));
  Render(mixer, 100);
  EXPECT_EQ(blockTimes.size(), 2u) << "a stopped voice calls no filter";
}

// What a filter captured is destroyed with the mixer's lock released, so its
// destructor may use the mixer. The probe asks the mixer from a helper thread
// and waits a second at most, so a held lock fails the test instead of
// hanging it; the helper is joined once the lock is free again.
TEST(AudioMixerTest, AFilterIsDestroyedOutsideTheMixersLock) {
  // The destructor does the testing: it runs at the point where the mixer lets go of the filter's
  // last copy, and there has another thread call the mixer.
  struct Probe {
    // A constructor of its own: clang 14 cannot make an aggregate from (...).
    Probe(AudioMixer& m, std::thread& h, bool& free) : mixer(m), helper(h), lockWasFree(free) {}
    AudioMixer& mixer;
    std::thread& helper;
    bool& lockWasFree;
    ~Probe() {
      std::promise<void> answered;
      std::future<void> answer = answered.get_future();
      // The promise can only be moved, so the lambda takes it over and is mutable in order to set
      // it. The thread is kept in helper because joining it here would hang if the lock were held.
      helper = std::thread([this, done = std::move(answered)]() mutable {
        (void)mixer.VoiceCount();
        done.set_value();
      });
      lockWasFree = answer.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    }
  };
  enum class Way { RemoveFilter, DestroyVoice, Reset };
  for (const Way way : {Way::RemoveFilter, Way::DestroyVoice, Way::Reset}) {
    SCOPED_TRACE(static_cast<int>(way));
    // These three live outside the inner block because the probe refers to them while it is being
    // destroyed.
    AudioMixer mixer;
    std::thread helper;
    bool lockWasFree = false;
    const VoiceId v = mixer.CreateVoice();
    {
      // Shared, so that copies of the lambda hold one probe and its destructor runs once, with the
      // last copy.
      auto probe = std::make_shared<Probe>(mixer, helper, lockWasFree);
      const FilterId f = mixer.AddFilter(v, [probe](float*, int, int) {});
      probe.reset();  // the filter holds the last reference
      switch (way) {
        case Way::RemoveFilter: mixer.RemoveFilter(v, f); break;
        case Way::DestroyVoice: mixer.DestroyVoice(v); break;
        case Way::Reset: mixer.Reset(); break;
      }
    }
    // helper becomes joinable only when the probe's destructor has run.
    ASSERT_TRUE(helper.joinable()) << "the filter was not destroyed";
    helper.join();
    EXPECT_TRUE(lockWasFree);
  }
}

TEST(AudioMixerTest, FiltersRunInOrderAndWhatTheyWriteIsMixed) {
  AudioMixer mixer;
  const VoiceId v = PlayingVoice(mixer, ConstantClip(0.25f, 48000, 48000));
  const FilterId doubler = mixer.AddFilter(v, [](float* d, int frames, int ch) {
    for (int i = 0; i < frames * ch; ++i) d[i] *= 2.0f;
  });
  // Doubling and adding give different results in a different order: the reverse would be (0.25 +
  // 0.125) × 2 = 0.75.
  const FilterId offset = mixer.AddFilter(v, [](float* d, int frames, int ch) {
    for (int i = 0; i < frames * ch; ++i) d[i] += 0.125f;
  });
  EXPECT_EQ(mixer.AddFilter(v, nullptr), 0u);
  EXPECT_FLOAT_EQ(Render(mixer, 4)[0], 0.625f);  // (0.25 × 2) + 0.125
  mixer.RemoveFilter(v, doubler);
  EXPECT_FLOAT_EQ(Render(mixer, 4)[0], 0.375f);
  mixer.RemoveFilter(v, offset);
  mixer.RemoveFilter(v, offset);  // twice: nothing
  EXPECT_FLOAT_EQ(Render(mixer, 4)[0], 0.25f);
}

TEST(AudioMixerTest, VoicesAddUp) {
  AudioMixer mixer;
  PlayingVoice(mixer, ConstantClip(0.25f, 480, 48000), "Music");
  PlayingVoice(mixer, ConstantClip(-0.5f, 480, 48000), "Fx");
  mixer.SetFloat("MusicVolume", -6.0206f);
  // Music at half level gives 0.125 and Fx adds -0.5, so the sum is -0.375. The tolerance is there
  // because -6.0206 dB is only very nearly a half.
  EXPECT_NEAR(Render(mixer, 1)[0], 0.125f - 0.5f, 1e-5f);
}

TEST(AudioMixerTest, TheClockCountsRenderedFramesAcrossRateChanges) {
  AudioMixer mixer;
  EXPECT_EQ(mixer.DspTime(), 0.0);
  Render(mixer, 4800);
  EXPECT_DOUBLE_EQ(mixer.DspTime(), 0.1);
  ASSERT_TRUE(mixer.SetSampleRate(8000));
  EXPECT_EQ(mixer.SampleRate(), 8000);
  Render(mixer, 2000);
  // 0.1 s from before plus 2000 / 8000 = 0.25 s. Dividing all 6800 frames by the new rate would
  // give 0.85, so time passed at the old rate has to be kept as it was.
  EXPECT_DOUBLE_EQ(mixer.DspTime(), 0.35);

  LogCapture log;
  EXPECT_FALSE(mixer.SetSampleRate(0));
  EXPECT_FALSE(mixer.SetSampleRate(1000000));
  EXPECT_EQ(mixer.SampleRate(), 8000);
  EXPECT_EQ(log.Warnings().size(), 2u);

  mixer.Reset();
  EXPECT_EQ(mixer.DspTime(), 0.0);
}

TEST(AudioMixerTest, ARateChangeKeepsPlayingVoicesInPlace) {
  AudioMixer mixer(8000);
  const VoiceId v = PlayingVoice(mixer, ConstantClip(1.0f, 8000, 8000));  // 1 s
  Render(mixer, 2000);
  ASSERT_TRUE(mixer.SetSampleRate(48000));
  EXPECT_NEAR(mixer.Time(v), 0.25, 1e-12);
  // The 0.75 s left are 36000 frames at 48 kHz: all but one leave the voice playing, and the last
  // one ends it.
  Render(mixer, 36000 - 1);
  EXPECT_TRUE(mixer.IsPlaying(v));
  Render(mixer, 1);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(AudioMixerTest, ResetDestroysVoicesAndRestoresTheDefaultGroups) {
  AudioMixer mixer;
  const VoiceId v = PlayingVoice(mixer, ConstantClip(1.0f, 480, 48000));
  mixer.AddGroup("Voices", "Master", "VoicesVolume");
  mixer.SetFloat("MusicVolume", -20.0f);
  // The added group goes, while Music stays and returns to 0 dB.
  mixer.Reset();
  EXPECT_FALSE(mixer.IsValid(v));
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_FALSE(mixer.HasGroup("Voices"));
  float dB = 1;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", &dB));
  EXPECT_EQ(dB, 0.0f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Without an output device a voice is rendered for an on-demand filter only
// in the steps after its reader asked: a tap nobody reads costs nothing, and
// one that is read hears every block of the step, with no seams.
TEST(AudioMixerTest, AnOnDemandFilterIsRenderedOnlyAfterItsReaderAsks) {
  AudioMixer mixer(8000);
  const VoiceId v = PlayingVoice(mixer, AudioClip::FromSamples("ramp", 2, 8000, RampSamples(8000, 2)));
  // The reader's side of the tap: raising this counter is the request. Passing its address to
  // AddFilter is what makes the filter an on-demand one.
  std::atomic<uint64_t> reads{0};
  int plainFrames = 0, demandFrames = 0;
  mixer.AddFilter(v, [&](float*, int frames, int) { demandFrames += frames; }, &reads);
  mixer.AdvanceWithoutOutput(2000);  // a new filter hears its first step
  EXPECT_EQ(demandFrames, 2000);
  mixer.AdvanceWithoutOutput(2000);  // nobody asked
  EXPECT_EQ(demandFrames, 2000);
  reads.fetch_add(1);
  // 2000 frames make blocks of 1024 and 976, and one request covers the whole step, not just its
  // first block.
  mixer.AdvanceWithoutOutput(2000);  // two blocks, both heard
  EXPECT_EQ(demandFrames, 4000);
  // The request was used up by the step before, so this one goes unheard.
  mixer.AdvanceWithoutOutput(500);
  EXPECT_EQ(demandFrames, 4000);

  // A plain filter listens always, and the on-demand one hears those blocks too.
  mixer.AddFilter(v, [&](float*, int frames, int) { plainFrames += frames; });
  mixer.AdvanceWithoutOutput(500);
  EXPECT_EQ(plainFrames, 500);
  EXPECT_EQ(demandFrames, 4500);
  // With an output device every playing voice is rendered and heard.
  Render(mixer, 300);
  // No new request was made, yet these 300 frames count: 4500 + 300.
  EXPECT_EQ(demandFrames, 4800);
  // 3 × 2000 + 2 × 500 + 300 = 7300 frames, heard or not.
  EXPECT_NEAR(mixer.Time(v), 7300.0 / 8000, 1e-9) << "an unheard step still moves the voice on";
}

}  // namespace
}  // namespace eng
