#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "characters/audio_output_tap.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

using characters::AudioOutputTap;

namespace {
std::vector<float> Ramp(int n, float from = 1) {
  std::vector<float> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), from);
  return v;
}
std::vector<float> Latest(const AudioOutputTap& tap, int n, float fill = -7) {
  std::vector<float> out(static_cast<size_t>(n), fill);
  tap.CopyLatest(out.data(), n);
  return out;
}
}  // namespace

TEST(AudioOutputTap, MixesWholeFramesToMonoAndCountsThem) {
  const struct {
    const char* name;
    std::vector<float> block;
    int channels;
    int64_t frames;
    std::vector<float> newest;  // oldest first
  } cases[] = {
      {"mono", {1, 2, 3}, 1, 3, {1, 2, 3}},
      {"stereo", {1, 3, 5, 7}, 2, 2, {2, 6}},
      {"partial frame ignored", {1, 3, 5, 7, 9}, 2, 2, {2, 6}},
      {"no channels", {1, 2}, 0, 0, {0, 0}},
      {"three channels", {3, 6, 9}, 3, 1, {6}},
  };
  for (auto& c : cases) {
    AudioOutputTap tap;
    std::vector<float> block = c.block;
    tap.Process(block.data(), static_cast<int>(block.size()), c.channels);
    EXPECT_EQ(tap.SamplesWritten(), c.frames) << c.name;
    EXPECT_EQ(Latest(tap, static_cast<int>(c.newest.size())), c.newest) << c.name;
    EXPECT_EQ(block, c.block) << c.name << ": the block passes unchanged";
  }
}

TEST(AudioOutputTap, TheRingKeepsTheNewest4096Frames) {
  AudioOutputTap tap;
  EXPECT_EQ(Latest(tap, 2), (std::vector<float>{0, 0}));  // nothing yet: zeros
  auto frames = Ramp(4096 + 10);                         // frame k holds k
  tap.Process(frames.data(), static_cast<int>(frames.size()), 1);
  const auto all = Latest(tap, 4096);
  EXPECT_EQ(all.front(), 11);
  EXPECT_EQ(all.back(), 4106);
  const auto half = Latest(tap, 2048);
  EXPECT_EQ(half.front(), 4106 - 2047);
  const auto wide = Latest(tap, 5000);
  EXPECT_EQ(wide[0], 11);
  EXPECT_EQ(wide[4095], 4106);
  EXPECT_EQ(wide[4096], -7);  // beyond the ring: untouched
  tap.CopyLatest(nullptr, 0);  // an empty destination receives nothing
}

// The tap on a real mixer thread while the main thread copies, and filters
// come and go: run under ThreadSanitizer in CI.
TEST(AudioOutputTap, StressAgainstAMixerThread) {
  eng::AudioMixer mixer;
  auto clip = eng::AudioClip::FromSamples("tono", 1, 48000, std::vector<float>(48000, 0.25f));
  const eng::VoiceId voice = mixer.CreateVoice();
  mixer.SetClip(voice, clip);
  mixer.SetLoop(voice, true);
  mixer.Play(voice);
  AudioOutputTap tap;
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<float> out(256 * 2);
    while (!stop.load()) mixer.Render(out.data(), 256);
  });
  std::vector<float> copy(2048);
  int64_t last = 0;
  for (int round = 0; round < 200; ++round) {
    const eng::FilterId f = mixer.AddFilter(voice, [&tap](float* d, int frames, int ch) { tap.Process(d, frames * ch, ch); });
    for (int i = 0; i < 5; ++i) tap.CopyLatest(copy.data(), 2048);
    mixer.RemoveFilter(voice, f);
    const int64_t count = tap.SamplesWritten();
    EXPECT_GE(count, last);
    last = count;
  }
  // Once removed the filter never runs again: the count stands still.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(tap.SamplesWritten(), last);
  stop = true;
  device.join();
  tap.CopyLatest(copy.data(), 2048);
  for (float v : copy) EXPECT_TRUE(v == 0 || std::abs(v - 0.25f) < 1e-6f);
}

#include "engine/audio/audio_source.h"
#include "face_test_support.h"

// Without an output device the source is rendered for its tap only while the
// tap is read: unread, the count stands still; read each frame, it follows
// every frame the source plays.
TEST(AudioOutputTap, TheSourceIsRenderedForATapOnlyWhileItIsRead) {
  face_test::World w;
  eng::Object* voice = w.scene.CreateRoot("Voce");
  auto* source = voice->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->SetClip(eng::AudioClip::FromSamples("tono", 1, 48000, std::vector<float>(48000, 0.25f)));
  auto* tap = voice->AddComponent<AudioOutputTap>();
  source->Play();
  w.Step(2);
  const int64_t asked = tap->SamplesWritten();  // this read is heard in the next step only
  w.Step(20);
  EXPECT_EQ(tap->SamplesWritten(), asked + 750) << "nobody read the tap after that";
  int64_t last = tap->SamplesWritten();
  for (int i = 0; i < 10; ++i) {
    w.Step();
    const int64_t now = tap->SamplesWritten();
    EXPECT_EQ(now - last, 750) << "one 1/64 s frame at 48 kHz, frame " << i;
    last = now;
  }
  EXPECT_EQ(Latest(*tap, 4).back(), 0.25f);
}
