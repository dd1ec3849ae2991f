#pragma once
// An engine's audio: one mixer, the device that renders it, and the clips
// loaded by name from the engine's content folder. Each engine has its own
// (AudioSystem::Of(engine)), so two engines in one process never hear each
// other's voices and each audio clock advances by its own frames.
//
// Until Init() is called the system runs on a null device at 48 kHz, so code
// and tests can play sounds without any set-up. Everything here is for the
// main thread; the mixer documents what its device thread does.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_mixer.h"

namespace eng {

class AudioClip;
class AudioDevice;
class Engine;

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The engine's audio, made with the engine.
  static AudioSystem& Of(Engine& engine);

  // Switches to the real device (true) or the null device (false) at
  // `sampleRate`. A real device that cannot be opened falls back to the null
  // device with a warning. Voices and group levels carry over.
  void Init(bool realDevice, int sampleRate = AudioMixer::kDefaultSampleRate);
  // Closes the device and returns to the state before Init(): null device at
  // 48 kHz, every voice destroyed, groups at 0 dB, clock at 0, clip cache empty.
  void Shutdown();

  AudioMixer& Mixer() { return mixer_; }
  AudioDevice& Device() { return *device_; }
  // True while a real device is rendering.
  bool UsingRealDevice() const;

  // Called once per frame with the unscaled frame time, by the engine's
  // AudioParams phase; the null device renders that much output here.
  void Update(double unscaledDt);

  // The clip `sounds/<name>.wav` under the engine's content folder
  // (Resources::Of(engine).Root()), decoded once and cached. Null and a
  // warning for an empty name, one holding a path separator, ".." or a NUL, or
  // a file that is missing or cannot be decoded (failures are not cached, so a
  // file added later is found).
  std::shared_ptr<const AudioClip> LoadClip(const std::string& name);

 private:
  Engine& engine_;
  AudioMixer mixer_;
  // Declared after the mixer so that it stops rendering before the mixer goes.
  std::unique_ptr<AudioDevice> device_;
  // Keyed by file path, so that a change of content folder never serves a
  // clip from the old one.
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace eng
