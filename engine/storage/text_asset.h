#pragma once
// A text resource as a designer field: scene files name it ("rhubarb_host_1")
// and it is read through the engine's Resources when the scene loads. A name that finds no
// resource fails the load, naming the file and the place.
#include <memory>
#include <string>

#include "engine/core/codec.h"
#include "engine/core/engine.h"
#include "engine/storage/resources.h"

namespace eng {

struct TextAsset {
  std::string name;
  std::string text;
};

template <>
struct Codec<std::shared_ptr<const TextAsset>> {
  static const char* Name() { return "text asset"; }
  static void Read(const json& j, LoadContext& ctx, std::shared_ptr<const TextAsset>& out) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected a text resource name, found " + JsonTypeName(j));
    auto text = Resources::Of(ctx.engine()).LoadText(j.get<std::string>());
    if (!text) ctx.Fail("no text resource '" + j.get<std::string>() + "'");
    out = std::make_shared<TextAsset>(TextAsset{j.get<std::string>(), std::move(*text)});
  }
  static json Write(const std::shared_ptr<const TextAsset>& t) { return t ? json(t->name) : json(nullptr); }
  static void Remap(std::shared_ptr<const TextAsset>&, const RefRemap&) {}
};

}  // namespace eng
