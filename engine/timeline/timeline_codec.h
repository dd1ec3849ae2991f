/*
 * Turns a player's timeline and binding fields to and from scene JSON. Reading a timeline loads
 * the asset by name, with its sounds coming from the engine's audio system; writing puts back only
 * the name. Bindings hold object references, so they alone have something to remap.
 */
#pragma once
// Scene files name a timeline by its resource name ("timeline": "episodio_1_timeline")
// and list track bindings as {"track": name, "target": object path}.
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/resources.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_player.h"

namespace eng {

template <>
struct Codec<std::shared_ptr<const TimelineAsset>> {
  static const char* Name() { return "timeline"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const TimelineAsset>& out) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a timeline name, found " + JsonTypeName(j));
    AudioSystem& audio = AudioSystem::Of(ctx.engine());
    out = TimelineAsset::Load(Resources::Of(ctx.engine()), j.get<std::string>(),
                              [&audio](const std::string& name) { return audio.LoadClip(name); });
    // A timeline that cannot be loaded leaves null and a warning instead of failing the scene;
    // Play() then warns and does not start.
    if (!out) Log::Warning("[Timeline] " + ctx.File() + ": " + ctx.Place() + ": timeline non disponibile.", ctx.engine());
  }
  static json Write(const std::shared_ptr<const TimelineAsset>& t) { return t ? json(t->Name()) : json(nullptr); }
  static void Remap(std::shared_ptr<const TimelineAsset>&, const RefRemap&) {}
};

template <>
struct Codec<TimelineBinding> {
  static const char* Name() { return "timeline binding"; }
  static void Read(const json& j, LoadContext& ctx, TimelineBinding& out) {
    // Checked first because j.value() below throws on anything but an object.
    if (!j.is_object()) ctx.Fail("expected {\"track\": name, \"target\": path}, found " + JsonTypeName(j));
    for (const auto& [key, value] : j.items())
      if (key != "track" && key != "target") ctx.Fail("unknown field '" + key + "' of a timeline binding");
    ctx.Push("track");
    // A missing key arrives as null, so the string codec decides what that means, with "track" as
    // the place in its errors.
    Codec<std::string>::Read(j.value("track", json()), ctx, out.track);
    ctx.Pop();
    ctx.Push("target");
    Codec<Ref<Object>>::Read(j.value("target", json()), ctx, out.target);
    ctx.Pop();
  }
  static json Write(const TimelineBinding& b) { return {{"track", b.track}, {"target", Codec<Ref<Object>>::Write(b.target)}}; }
  static void Remap(TimelineBinding& b, const RefRemap& map) { Codec<Ref<Object>>::Remap(b.target, map); }
};

}  // namespace eng
