#pragma once
// The process-wide audio system: one mixer, the device that renders it, and
// the clips loaded by name from the content folder.
//
// Until Init() is called the system runs on a null device at 48 kHz, so code
// and tests can play sounds without any set-up. Everything here is for the
// main thread; the mixer documents what its device thread does.
#include <memory>
#include <string>

namespace eng {

class AudioClip;
class AudioDevice;
class AudioMixer;
class Engine;

namespace Audio {

// Switches to the real device (true) or the null device (false) at
// `sampleRate`. A real device that cannot be opened falls back to the null
// device with a warning. Voices and group levels carry over.
void Init(bool realDevice, int sampleRate = 48000);
// Closes the device and returns to the state before Init(): null device at
// 48 kHz, every voice destroyed, groups at 0 dB, clock at 0, clip cache empty.
void Shutdown();

AudioMixer& Mixer();
AudioDevice& Device();
// True while a real device is rendering.
bool UsingRealDevice();

// Called once per frame with the unscaled frame time, by every engine's
// AudioParams phase; the null device renders that much output here.
void Update(double unscaledDt);

// The clip `sounds/<name>.wav` under the content folder (Resources::Root()),
// decoded once and cached. Null and a warning for an empty name, one holding a
// path separator, ".." or a NUL, or a file that is missing or cannot be
// decoded (failures are not cached, so a file added later is found).
std::shared_ptr<const AudioClip> LoadClip(const std::string& name);

}  // namespace Audio
}  // namespace eng
