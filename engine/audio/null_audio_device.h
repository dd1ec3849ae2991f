#pragma once
// A device that advances the mixer on demand on the calling thread and
// produces no output: playback, filters, output rings and the audio clock move
// exactly as many frames as Advance() asks for, so tests and headless runs are
// deterministic. Voices nobody listens to move by arithmetic, unmixed.

#include "engine/audio/audio_device.h"

namespace eng {

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer);

  bool IsRealtime() const override { return false; }
  // Advances seconds × SampleRate() frames. Fractions of a frame carry over to
  // the next call, so many short steps render as much as one long one.
  // Negative or non-finite durations render nothing.
  void Advance(double seconds) override;

 private:
  double pendingFrames_ = 0.0;
};

}  // namespace eng
