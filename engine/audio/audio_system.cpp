/*
 * Owns the mixer and swaps the device that drives it. Init() and Shutdown() drop the old device
 * before touching the mixer and finish with a device in place, so Update() and UsingRealDevice()
 * can use device_ unchecked. LoadClip() checks a name, looks its path up in the cache and decodes
 * the file on a miss.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"

namespace eng {
namespace {

// The name becomes part of a path under sounds/, so separators and ".." are refused because they
// could lead out of that folder; "a..b" is refused too.
bool ValidClipName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

// Members are built in declaration order, so mixer_ exists before the device takes it.
AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>(mixer_)) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Of(Engine& engine) { return engine.Service<AudioSystem>(); }

void AudioSystem::Init(bool realDevice, int sampleRate) {
  device_.reset();  // a real device stops rendering before the rate changes
  mixer_.SetSampleRate(sampleRate);
  if (realDevice) {
    device_ = SdlAudioDevice::Open(mixer_);
    if (!device_) Log::Warning("[Audio] Uso il dispositivo audio nullo.", engine_);
  }
  if (!device_) device_ = std::make_unique<NullAudioDevice>(mixer_);
}

void AudioSystem::Shutdown() {
  device_.reset();
  mixer_.Reset();
  mixer_.SetSampleRate(AudioMixer::kDefaultSampleRate);
  device_ = std::make_unique<NullAudioDevice>(mixer_);
  // Drops the cache's references; a clip still held elsewhere lives on through its shared_ptr.
  clips_.clear();
}

bool AudioSystem::UsingRealDevice() const { return device_->IsRealtime(); }

void AudioSystem::Update(double unscaledDt) { device_->Advance(unscaledDt); }

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& name) {
  if (!ValidClipName(name)) {
    // The name may hold a NUL; it must not cut the message short.
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '\0', '?');
    Log::Warning("[Audio] Nome di clip audio non valido: \"" + shown + "\".", engine_);
    return nullptr;
  }
  const std::filesystem::path root = Resources::Of(engine_).Root();
  const std::filesystem::path file = root / "sounds" / (name + ".wav");
  if (auto it = clips_.find(file.string()); it != clips_.end()) return it->second;
  std::shared_ptr<const AudioClip> clip = AudioClip::Load(file, root, &engine_);
  if (clip) clips_.emplace(file.string(), clip);
  return clip;
}

}  // namespace eng
