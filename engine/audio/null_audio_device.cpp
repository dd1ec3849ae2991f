#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"

namespace eng {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : AudioDevice(mixer) {}

void NullAudioDevice::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return;
  AudioMixer& mixer = Mixer();
  pendingFrames_ += seconds * mixer.SampleRate();
  // The small allowance absorbs rounding, so that 1/60 s at 48 kHz renders
  // 800 frames and not 799.
  double whole = std::floor(pendingFrames_ + 1e-6);
  pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
  while (whole > 0.0) {
    const int n = static_cast<int>(std::min<double>(whole, AudioMixer::kMaxBlockFrames));
    mixer.AdvanceWithoutOutput(n);
    whole -= n;
  }
}

}  // namespace eng
