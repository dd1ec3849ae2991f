/*
 * Saves an audio mixer pointer in a scene as a fixed word or null, and on loading turns that word
 * back into the mixer of the engine doing the loading.
 */
#pragma once
// Scene files refer to their engine's audio mixer as "Mixer" (null: none).
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/codec.h"
#include "engine/core/engine.h"

namespace eng {

template <>
struct Codec<AudioMixer*> {
  static constexpr const char* kMixerName = "Mixer";
  static const char* Name() { return "audio mixer"; }
  static void Read(const json& j, LoadContext& ctx, AudioMixer*& out) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string() || j.get<std::string>() != kMixerName)
      ctx.Fail(std::string("expected \"") + kMixerName + "\" (the game's audio mixer) or null");
    out = &AudioSystem::Of(ctx.engine()).Mixer();
  }
  static json Write(AudioMixer* mixer) { return mixer ? json(kMixerName) : json(nullptr); }
  // The mixer belongs to the engine's audio system, so remapping references leaves the pointer as
  // it is.
  static void Remap(AudioMixer*&, const RefRemap&) {}
};

}  // namespace eng
