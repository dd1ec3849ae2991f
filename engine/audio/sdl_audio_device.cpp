#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// About 21 ms at 48 kHz: short enough for lip sync to follow the voice, long
// enough not to underrun on a busy machine.
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("[Audio] Dispositivo audio non aperto: ") + SDL_GetError() + ".");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(AudioMixer::kChannels);
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = &mixer;
  // No allowed changes: SDL converts to whatever the hardware wants, so the
  // callback always sees the mixer's own format.
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Warning(std::string("[Audio] Dispositivo audio non aperto: ") + SDL_GetError() + ".");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> result(new SdlAudioDevice(mixer, device));
  SDL_PauseAudioDevice(device, 0);
  return result;
}

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, uint32_t device) : AudioDevice(mixer), device_(device) {}

SdlAudioDevice::~SdlAudioDevice() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::DriverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void SdlAudioDevice::Callback(void* userdata, uint8_t* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(userdata);
  const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  mixer->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace eng
