#pragma once
// Where the mixer's output goes. A device pulls blocks from a mixer it does
// not own; the mixer must outlive it.
namespace eng {

class AudioMixer;

class AudioDevice {
 public:
  explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioMixer& Mixer() const { return mixer_; }
  // True when the device renders on a thread of its own, paced by hardware.
  virtual bool IsRealtime() const = 0;
  // Called once per frame with the frame's unscaled time. A device without a
  // thread of its own renders that much output here; a real one ignores it.
  virtual void Advance(double seconds) = 0;

 private:
  AudioMixer& mixer_;
};

}  // namespace eng
