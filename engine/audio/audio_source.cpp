/*
 * Keeps a component's fields and one mixer voice in step. The setters store a value in the field
 * first and pass it on if a voice exists; EnsureVoice() copies the fields into each voice it
 * makes, so a value set earlier is not lost. Waking, playing, adding a filter and reading output
 * make the voice when needed, while stopping and the queries leave it absent. Playback state stays
 * in the mixer, and ReadSpectrum() analyses what ReadOutput() copies out of it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/audio/spectrum.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace eng {

QS_COMPONENT(AudioSource, "AudioSource") {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("outputGroup", &AudioSource::outputGroup)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("SetVolume", &AudioSource::SetVolume)
      .Op("SetClipByName", &AudioSource::SetClipByName);
}

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::Awake() {
  // std::clamp lets NaN through, since both its comparisons are false, so NaN is first replaced by
  // full volume.
  volume = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
  EnsureVoice();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

VoiceId AudioSource::EnsureVoice() {
  if (!voice_.mixer) voice_.mixer = &AudioSystem::Of(engine()).Mixer();
  AudioMixer& mixer = *voice_.mixer;
  // A voice can also go when the audio system is shut down and started again.
  if (voice_.id && mixer.IsValid(voice_.id)) return voice_.id;
  voice_.id = mixer.CreateVoice();
  mixer.SetClip(voice_.id, clip);
  mixer.SetVolume(voice_.id, volume);
  mixer.SetLoop(voice_.id, loop);
  // A new voice already routes to "Master", so an unknown name needs just the warning; the field
  // keeps that name.
  if (mixer.HasGroup(outputGroup))
    mixer.SetGroup(voice_.id, outputGroup);
  else
    Log::Warning("[Audio] Gruppo del mixer sconosciuto: \"" + outputGroup + "\"; uso \"Master\".", object());
  return voice_.id;
}

void AudioSource::ReleaseVoice() {
  if (!voice_.id) return;
  voice_.mixer->DestroyVoice(voice_.id);
  // With the id at 0, the destructor's call after OnDestroy() does nothing instead of destroying
  // the voice a second time.
  voice_.id = 0;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("[Audio] AudioSource non attivo: non posso riprodurlo.", object());
    return;
  }
  if (!clip) return;
  const VoiceId voice = EnsureVoice();
  voice_.mixer->Play(voice);
}

void AudioSource::Stop() {
  if (voice_.id) voice_.mixer->Stop(voice_.id);
}

bool AudioSource::IsPlaying() const { return voice_.id && voice_.mixer->IsPlaying(voice_.id); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
  clip = std::move(newClip);
  if (voice_.id) voice_.mixer->SetClip(voice_.id, clip);
}

void AudioSource::SetClipByName(const std::string& name) {
  SetClip(name.empty() ? nullptr : AudioSystem::Of(engine()).LoadClip(name));
}

void AudioSource::SetVolume(float newVolume) {
  if (std::isnan(newVolume)) return;
  volume = std::clamp(newVolume, 0.0f, 1.0f);
  if (voice_.id) voice_.mixer->SetVolume(voice_.id, volume);
}

void AudioSource::SetLoop(bool newLoop) {
  loop = newLoop;
  if (voice_.id) voice_.mixer->SetLoop(voice_.id, loop);
}

bool AudioSource::SetOutputGroup(const std::string& group) {
  // Asks the system's mixer, since voice_.mixer is still null before the first voice; an accepted
  // name waits in the field for EnsureVoice().
  if (!AudioSystem::Of(engine()).Mixer().HasGroup(group)) {
    Log::Warning("[Audio] Gruppo del mixer sconosciuto: \"" + group + "\".", object());
    return false;
  }
  outputGroup = group;
  if (voice_.id) voice_.mixer->SetGroup(voice_.id, group);
  return true;
}

float AudioSource::Length() const { return clip ? static_cast<float>(clip->Length()) : 0.0f; }

double AudioSource::Time() const { return voice_.id ? voice_.mixer->Time(voice_.id) : 0.0; }

FilterId AudioSource::AddFilter(AudioFilter filter, const std::atomic<uint64_t>* reads) {
  if (!filter) return 0;
  const VoiceId voice = EnsureVoice();
  return voice_.mixer->AddFilter(voice, std::move(filter), reads);
}

void AudioSource::RemoveFilter(FilterId filter) {
  if (voice_.id) voice_.mixer->RemoveFilter(voice_.id, filter);
}

bool AudioSource::ReadOutput(std::span<float> samples, int channel) {
  const VoiceId voice = EnsureVoice();
  return voice_.mixer->ReadOutput(voice, samples, channel);
}

AudioSource::SpectrumScratch::SpectrumScratch() = default;
AudioSource::SpectrumScratch::~SpectrumScratch() = default;

bool AudioSource::ReadSpectrum(std::span<float> bins, int channel) {
  // The cap keeps the cast to int in range and still fails an oversized span: 10000 bins become
  // 4097, which is no power of two, rather than passing as 4096.
  const int count = static_cast<int>(std::min<size_t>(bins.size(), SpectrumAnalyzer::kMaxBins + 1));
  if (!SpectrumAnalyzer::ValidBinCount(count) || channel < 0 || channel >= AudioMixer::kChannels) return false;
  SpectrumScratch& s = spectrum_;
  if (!s.analyzer || s.analyzer->Bins() != count) {
    s.analyzer = std::make_unique<SpectrumAnalyzer>(count);
    // The window is twice the bin count, so 4096 bins take 8192 samples, exactly the
    // kOutputRingFrames that ReadOutput() accepts at most.
    s.samples.resize(static_cast<size_t>(s.analyzer->WindowSize()));
  }
  if (!ReadOutput(s.samples, channel)) return false;
  s.analyzer->Compute(s.samples, bins);
  return true;
}

}  // namespace eng
