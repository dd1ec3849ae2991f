#include "engine/audio/audio.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace eng::Audio {
namespace {

struct State {
  AudioMixer mixer;
  // Declared after the mixer so that it stops rendering before the mixer goes.
  std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>(mixer);
  // Keyed by file path, so that a change of content folder never serves a
  // clip from the old one.
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
};

State& S() {
  static State state;
  return state;
}

bool ValidClipName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

void Init(bool realDevice, int sampleRate) {
  State& s = S();
  s.device.reset();  // a real device stops rendering before the rate changes
  s.mixer.SetSampleRate(sampleRate);
  if (realDevice) {
    s.device = SdlAudioDevice::Open(s.mixer);
    if (!s.device) Log::Warning("[Audio] Uso il dispositivo audio nullo.");
  }
  if (!s.device) s.device = std::make_unique<NullAudioDevice>(s.mixer);
}

void Shutdown() {
  State& s = S();
  s.device.reset();
  s.mixer.Reset();
  s.mixer.SetSampleRate(AudioMixer::kDefaultSampleRate);
  s.device = std::make_unique<NullAudioDevice>(s.mixer);
  s.clips.clear();
}

AudioMixer& Mixer() { return S().mixer; }
AudioDevice& Device() { return *S().device; }
bool UsingRealDevice() { return S().device->IsRealtime(); }

void Update(double unscaledDt) { S().device->Advance(unscaledDt); }

std::shared_ptr<const AudioClip> LoadClip(const std::string& name) {
  if (!ValidClipName(name)) {
    // The name may hold a NUL; it must not cut the message short.
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '\0', '?');
    Log::Warning("[Audio] Nome di clip audio non valido: \"" + shown + "\".");
    return nullptr;
  }
  const std::filesystem::path file = Resources::Root() / "sounds" / (name + ".wav");
  State& s = S();
  if (auto it = s.clips.find(file.string()); it != s.clips.end()) return it->second;
  std::shared_ptr<const AudioClip> clip = AudioClip::Load(file, Resources::Root());
  if (clip) s.clips.emplace(file.string(), clip);
  return clip;
}

}  // namespace eng::Audio
