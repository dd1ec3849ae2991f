#pragma once
// A scene component that plays a clip through one mixer voice.
//
// The public fields are the designer values; a scene file writes them before
// the component wakes, and waking hands them to the voice. At run time change
// them through the setters, which reach the playing voice at once (a tween
// drives SetVolume). Main thread only; filters run on the mixer thread, see
// AudioMixer.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace eng {

class AudioClip;
class SpectrumAnalyzer;

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;   // 0..1
  bool loop = false;
  bool playOnAwake = true;  // start playing each time the component becomes active and enabled
  std::string outputGroup = "Master";  // mixer group: "Master", "Music", "Fx", ...

  ~AudioSource() override;

  // Plays the clip from its start. Does nothing without a clip; warns when the
  // component is not active and enabled.
  void Play();
  void Stop();
  // True while the clip sounds: false once a clip that does not loop has ended.
  bool IsPlaying() const;

  const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
  // A new clip stops the source.
  void SetClip(std::shared_ptr<const AudioClip> newClip);
  // By sound name (AudioSystem::LoadClip); a name that does not load, or "", leaves
  // no clip.
  void SetClipByName(const std::string& name);
  float Volume() const { return volume; }
  void SetVolume(float newVolume);  // clamped to 0..1
  void SetLoop(bool newLoop);
  // False and a warning for an unknown group; the routing stays.
  bool SetOutputGroup(const std::string& group);
  // Length of the clip in seconds; 0 without a clip.
  float Length() const;
  // Playback position in seconds.
  double Time() const;

  // Adds a filter over this source's output (after its volume, before its
  // group); see AudioMixer for the threading rules. 0 for an empty filter.
  FilterId AddFilter(AudioFilter filter, const std::atomic<uint64_t>* reads = nullptr);
  void RemoveFilter(FilterId filter);

  // The source's output samples: the newest samples.size() samples of
  // `channel` (0 left, 1 right) that this source contributed to the mix,
  // after its volume and filters, before its group; oldest first. Silence
  // while it is not playing, and on the very first read (which starts the
  // recording of its output). False (and `samples` untouched) for a channel
  // other than 0 or 1 or more than AudioMixer::kOutputRingFrames samples.
  bool ReadOutput(std::span<float> samples, int channel);
  // The magnitude spectrum of the same output: bins.size() bins (a power of
  // two from 64 to 4096) from 0 Hz to half the output rate, over the newest
  // 2 × bins.size() samples of `channel` with a Blackman-Harris window; see
  // SpectrumAnalyzer for the scale. False (and `bins` untouched) for another
  // bin count or a bad channel.
  bool ReadSpectrum(std::span<float> bins, int channel);

  VoiceId Voice() const { return voice_.id; }
  // The voice that other voices are sent through to sound as this source
  // (AudioMixer::SetSend): its filters and output hear them. Made on first use.
  VoiceId SendTarget() { return EnsureVoice(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // A copied source (an instantiated object) gets a voice of its own. The
  // mixer is its engine's, set with the first voice.
  struct VoiceHandle {
    VoiceId id = 0;
    AudioMixer* mixer = nullptr;
    VoiceHandle() = default;
    VoiceHandle(const VoiceHandle&) {}
    VoiceHandle& operator=(const VoiceHandle&) { return *this; }
  };

  // The analyzer and its samples, made on first use; a copy starts without.
  struct SpectrumScratch {
    std::unique_ptr<SpectrumAnalyzer> analyzer;
    std::vector<float> samples;
    SpectrumScratch();
    ~SpectrumScratch();
    SpectrumScratch(const SpectrumScratch&) : SpectrumScratch() {}
    SpectrumScratch& operator=(const SpectrumScratch&) { return *this; }
  };

  VoiceId EnsureVoice();
  void ReleaseVoice();

  VoiceHandle voice_;
  SpectrumScratch spectrum_;
};

}  // namespace eng
