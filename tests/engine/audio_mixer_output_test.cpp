// The mixer's output rings, and advancing without output (the null device):
// what a listener hears and what the main thread reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio_test_support.h"

namespace eng {
namespace {

using namespace audiotest;

std::vector<float> Newest(AudioMixer& mixer, VoiceId v, int count, int channel) {
  std::vector<float> out(static_cast<size_t>(count), -99.0f);
  EXPECT_TRUE(mixer.ReadOutput(v, out, channel));
  return out;
}

void RenderFrames(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * AudioMixer::kChannels);
  mixer.Render(out.data(), frames);
}

TEST(AudioOutputRingTest, HoldsTheNewestFramesAfterVolumeAndFiltersBeforeTheGroup) {
  // 10000 frames of a stereo ramp: more than the ring holds, so it wraps.
  AudioMixer mixer(8000);
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, AudioClip::FromSamples("ramp", 2, 8000, RampSamples(20000, 2)));
  mixer.SetVolume(v, 0.5f);
  mixer.SetGroup(v, "Fx");
  mixer.SetFloat("FxVolume", -80.0f);  // the group's level is not the source's output
  mixer.AddFilter(v, [](float* d, int frames, int ch) {
    for (int i = 0; i < frames * ch; ++i) d[i] += 1.0f;
  });
  mixer.Play(v);
  EXPECT_EQ(Newest(mixer, v, 16, 0), std::vector<float>(16, 0.0f)) << "the first read only starts the ring";

  RenderFrames(mixer, 10000);
  for (const int channel : {0, 1}) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    for (const int count : {1, 512, AudioMixer::kOutputRingFrames}) {
      const std::vector<float> got = Newest(mixer, v, count, channel);
      for (int i = 0; i < count; ++i) {
        const int frame = 10000 - count + i;
        ASSERT_EQ(got[i], 0.5f * Ramp(frame, channel) + 1.0f) << count << " newest, element " << i;
      }
    }
  }
  EXPECT_TRUE(Newest(mixer, v, 0, 0).empty());

  // Bad requests leave the destination alone.
  std::vector<float> untouched(4, 7.0f);
  EXPECT_FALSE(mixer.ReadOutput(v, untouched, 2));
  EXPECT_FALSE(mixer.ReadOutput(v, untouched, -1));
  EXPECT_FALSE(mixer.ReadOutput(0, untouched, 0));
  std::vector<float> tooMany(AudioMixer::kOutputRingFrames + 1, 7.0f);
  EXPECT_FALSE(mixer.ReadOutput(v, tooMany, 0));
  EXPECT_EQ(untouched, std::vector<float>(4, 7.0f));
  EXPECT_EQ(tooMany.front(), 7.0f);
}

TEST(AudioOutputRingTest, AStoppedVoiceOutputsSilenceAndPlayStartsAfresh) {
  AudioMixer mixer;
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, ConstantClip(0.5f, 48000, 48000));
  mixer.Play(v);
  Newest(mixer, v, 1, 0);
  RenderFrames(mixer, 1000);
  EXPECT_EQ(Newest(mixer, v, 1000, 1), std::vector<float>(1000, 0.5f));

  mixer.Stop(v);
  EXPECT_EQ(Newest(mixer, v, 1000, 0), std::vector<float>(1000, 0.0f));
  mixer.Play(v);
  RenderFrames(mixer, 100);
  const std::vector<float> got = Newest(mixer, v, 200, 0);
  EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 100), std::vector<float>(100, 0.0f))
      << "before this start the source was silent";
  EXPECT_EQ(std::vector<float>(got.begin() + 100, got.end()), std::vector<float>(100, 0.5f));

  // A clip that ends: the rest of its last block, and then nothing.
  AudioMixer other;
  const VoiceId once = other.CreateVoice();
  other.SetClip(once, ConstantClip(0.25f, 300, 48000));
  other.Play(once);
  Newest(other, once, 1, 0);
  RenderFrames(other, 1000);
  EXPECT_FALSE(other.IsPlaying(once));
  EXPECT_EQ(Newest(other, once, 8, 0), std::vector<float>(8, 0.0f));
}

// One scripted session of voices, run twice: once rendered into a buffer,
// once advanced without output. Everything a caller can observe must agree
// after every step.
struct Session {
  AudioMixer mixer;
  std::vector<VoiceId> voices;
  std::vector<std::vector<float>> heard;  // per listened voice, what its filter got
  std::vector<double> clockAtBlocks;

  explicit Session(int rate) : mixer(rate) {}
};

TEST(AudioHeadlessTest, AdvancingWithoutOutputMatchesRenderingStepByStep) {
  struct ClipSpec {
    const char* what;
    int frames, rate, channels;
    bool loop;
    double startAt;  // SetTime before the first step; < 0 for none
  };
  const ClipSpec clips[] = {
      {"same rate, once", 3000, 48000, 1, false, -1},
      {"same rate, looping", 777, 48000, 2, true, -1},
      {"lower rate, once", 2205, 22050, 2, false, -1},
      {"odd rate, looping", 1001, 44100, 1, true, 0.01},
      {"higher rate, once", 9000, 96000, 1, false, 0.05},
      {"one frame, looping", 1, 8000, 1, true, -1},
      {"empty", 0, 48000, 1, false, -1},
      {"set to its end", 480, 48000, 1, false, 0.01},
      {"ends exactly on a step", 1601, 48000, 1, false, -1},
      {"half rate, ends exactly on a step", 800, 24000, 1, false, -1},
  };
  // Step lengths like a frame loop's, some longer than a block.
  const int steps[] = {800, 800, 1, 1024, 1025, 3000, 735, 2, 4096, 800, 800, 12000};

  auto build = [&](Session& s, bool listen) {
    for (const ClipSpec& c : clips) {
      const VoiceId v = s.mixer.CreateVoice();
      std::vector<float> samples(static_cast<size_t>(c.frames) * c.channels);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.01f * static_cast<float>(i));
      s.mixer.SetClip(v, AudioClip::FromSamples(c.what, c.channels, c.rate, std::move(samples)));
      s.mixer.SetLoop(v, c.loop);
      s.mixer.Play(v);
      if (c.startAt >= 0) s.mixer.SetTime(v, c.startAt);
      s.voices.push_back(v);
    }
    if (!listen) return;
    // The second voice gets a filter, the third an output ring: those still
    // render when nobody takes the output.
    s.heard.resize(1);
    s.mixer.AddFilter(s.voices[1], [&s](float* data, int frames, int ch) {
      s.clockAtBlocks.push_back(s.mixer.DspTime());
      s.heard[0].insert(s.heard[0].end(), data, data + static_cast<size_t>(frames) * ch);
    });
    std::vector<float> first(16);
    s.mixer.ReadOutput(s.voices[2], first, 0);
  };

  for (const int rate : {48000, 44100}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz output");
    Session rendered(rate), advanced(rate);
    build(rendered, true);
    build(advanced, true);
    for (const int frames : steps) {
      SCOPED_TRACE("step of " + std::to_string(frames));
      RenderFrames(rendered.mixer, frames);
      advanced.mixer.AdvanceWithoutOutput(frames);
      ASSERT_EQ(advanced.mixer.DspTime(), rendered.mixer.DspTime());
      for (size_t i = 0; i < rendered.voices.size(); ++i) {
        SCOPED_TRACE(clips[i].what);
        ASSERT_EQ(advanced.mixer.IsPlaying(advanced.voices[i]), rendered.mixer.IsPlaying(rendered.voices[i]));
        ASSERT_EQ(advanced.mixer.Time(advanced.voices[i]), rendered.mixer.Time(rendered.voices[i]));
      }
      ASSERT_EQ(Newest(advanced.mixer, advanced.voices[2], 4096, 1),
                Newest(rendered.mixer, rendered.voices[2], 4096, 1));
    }
    EXPECT_EQ(advanced.heard, rendered.heard);
    EXPECT_EQ(advanced.clockAtBlocks, rendered.clockAtBlocks);
    EXPECT_FALSE(rendered.heard[0].empty());
  }
}

TEST(AudioHeadlessTest, TheSameRateCopyAndTheInterpolatingPathAgree) {
  // A clip at the output rate played from a frame is copied straight; moved
  // off a frame by a rate change it interpolates. Both give the samples scaled
  // by the volume.
  AudioMixer mixer(48000);
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, AudioClip::FromSamples("ramp", 2, 48000, RampSamples(5000, 2)));
  mixer.SetVolume(v, 0.75f);
  mixer.Play(v);
  std::vector<float> out(2 * 2000);
  mixer.Render(out.data(), 2000);
  for (int i = 0; i < 2000; ++i)
    for (int c = 0; c < 2; ++c) ASSERT_EQ(out[2 * i + c], 0.75f * Ramp(i, c)) << i;

  mixer.SetTime(v, 0.5 / 48000);  // half a frame in
  mixer.Render(out.data(), 4);
  for (int c = 0; c < 2; ++c) EXPECT_FLOAT_EQ(out[c], 0.75f * (Ramp(0, c) + Ramp(1, c)) / 2);
}

}  // namespace
}  // namespace eng
