#pragma once
// Scene files name audio clips by their sound name: "clip": "gong" loads
// content/sounds/gong.wav. A clip that cannot be loaded leaves the field
// empty with a warning naming the scene file and the place; the scene still
// loads, silent where the sound is missing.
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

template <>
struct Codec<std::shared_ptr<const AudioClip>> {
  static const char* Name() { return "audio clip"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const AudioClip>& out) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected an audio clip name, found " + JsonTypeName(j));
    out = AudioSystem::Of(ctx.engine()).LoadClip(j.get<std::string>());
    if (!out) Log::Warning("[Audio] " + ctx.File() + ": " + ctx.Place() + ": clip audio non disponibile.", ctx.engine());
  }
  static json Write(const std::shared_ptr<const AudioClip>& clip) { return clip ? json(clip->Name()) : json(nullptr); }
  static void Remap(std::shared_ptr<const AudioClip>&, const RefRemap&) {}
};

}  // namespace eng
