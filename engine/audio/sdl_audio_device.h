#pragma once
// The real output: an SDL audio device whose callback thread renders the
// mixer. Honours SDL_AUDIODRIVER (the "dummy" driver renders without sound
// hardware, paced like a real device).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace eng {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the default output at the mixer's sample rate, stereo float, and
  // starts rendering. Null and a warning with SDL's reason when it cannot.
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer);
  // Stops the callback (waiting for a running one to return) and closes.
  ~SdlAudioDevice() override;

  bool IsRealtime() const override { return true; }
  void Advance(double) override {}
  std::string DriverName() const;

 private:
  SdlAudioDevice(AudioMixer& mixer, uint32_t device);
  static void Callback(void* userdata, uint8_t* stream, int length);

  uint32_t device_;
};

}  // namespace eng
