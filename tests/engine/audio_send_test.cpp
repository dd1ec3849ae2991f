// Voices sent through another voice: its filters hear them, its group and
// volume-independent routing apply, and broken sends fall back to the voice's
// own group.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace eng {
namespace {

// Mono and at the mixer's own rate, so samples reach the mix unchanged by rate conversion. 4800
// frames last 75 renders of 64, far more than a test makes, so a voice cannot run out halfway.
std::shared_ptr<const AudioClip> Constant(float value, int frames = 4800) {
  return AudioClip::FromSamples("c", 1, AudioMixer::kDefaultSampleRate, std::vector<float>(static_cast<size_t>(frames), value));
}

// Each call moves the playing voices on by 64 frames; the result is the left sample of the first
// of them. Constant clips make the position irrelevant, so successive calls can be compared.
float FirstSample(AudioMixer& mixer) {
  std::vector<float> out(64 * AudioMixer::kChannels);
  mixer.Render(out.data(), 64);
  return out[0];
}

VoiceId Voice(AudioMixer& mixer, float value, bool play) {
  const VoiceId v = mixer.CreateVoice();
  mixer.SetClip(v, Constant(value));
  if (play) mixer.Play(v);
  return v;
}

TEST(AudioSend, FiltersOfTheTargetHearTheSentVoiceEvenWhenItIsSilent) {
  AudioMixer mixer;
  const VoiceId source = Voice(mixer, 0.25f, false);  // not playing
  float heard = 0;
  mixer.AddFilter(source, [&](float* data, int, int) { heard = data[0]; });
  const VoiceId sent = Voice(mixer, 0.5f, true);
  mixer.SetSend(sent, source);
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.5f) << "heard once, through the target";
  EXPECT_FLOAT_EQ(heard, 0.5f);
  mixer.Play(source);
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.75f);
  EXPECT_FLOAT_EQ(heard, 0.75f) << "the target's own sound and the sent one, together";
}

TEST(AudioSend, TheSentVoiceTakesTheTargetsGroup) {
  AudioMixer mixer;
  const VoiceId source = Voice(mixer, 0, false);
  mixer.SetGroup(source, "Music");
  // Must mean full silence: taken as a plain gain, -80 dB would leave 0.5 * 0.0001 = 0.00005,
  // which the comparison with 0 rejects.
  mixer.SetFloat("MusicVolume", -80);
  const VoiceId sent = Voice(mixer, 0.5f, true);
  mixer.SetSend(sent, source);
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0);
}

TEST(AudioSend, BrokenSendsPlayInTheVoicesOwnGroup) {
  AudioMixer mixer;
  const VoiceId a = Voice(mixer, 0.5f, true);
  mixer.SetSend(a, a);  // through itself: refused
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.5f);

  const VoiceId b = Voice(mixer, 0.25f, true);
  const VoiceId c = Voice(mixer, 0.125f, true);
  mixer.SetSend(b, a);
  mixer.SetSend(c, b);  // through a voice that is itself sent: refused
  // 0.5 + 0.25 + 0.125: with a different power of two for each voice, a lost or doubled one
  // changes the sum.
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.875f);

  // Leaves b, whose target is now gone, and c: 0.25 + 0.125 = 0.375.
  mixer.DestroyVoice(a);
  EXPECT_FLOAT_EQ(FirstSample(mixer), 0.375f) << "a voice sent through one that went plays on its own";
}

}  // namespace
}  // namespace eng
