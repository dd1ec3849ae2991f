#pragma once
// A device that renders on demand on the calling thread and throws the output
// away: playback, filters and the audio clock move exactly as many frames as
// Advance() asks for, so tests and headless runs are deterministic.
#include <vector>

#include "engine/audio/audio_device.h"

namespace eng {

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer);

  bool IsRealtime() const override { return false; }
  // Renders seconds × SampleRate() frames. Fractions of a frame carry over to
  // the next call, so many short steps render as much as one long one.
  // Negative or non-finite durations render nothing.
  void Advance(double seconds) override;

 private:
  std::vector<float> scratch_;
  double pendingFrames_ = 0.0;
};

}  // namespace eng
